#pragma once

#include "UDESCryp.h"

#include <QByteArray>
#include <QObject>

class TDESCrypt : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QByteArray Input READ Input WRITE setInput)
    Q_PROPERTY(QByteArray Output READ Output)
    Q_PROPERTY(QByteArray Salt READ Salt WRITE setSalt)

public:
    explicit TDESCrypt(QObject* owner = nullptr);
    ~TDESCrypt() override;

    QByteArray Input() const { return m_input; }
    // The input it replaces is overwritten where this component alone held it.
    void setInput(const QByteArray& input);

    QByteArray Output() const { return m_output; }

    QByteArray Salt() const { return m_salt; }
    void setSalt(const QByteArray& salt);

    // Hashes Input under Salt into Output. The engine cannot fail, so this is always true; it
    // answers all the same, as the component always has, for the callers that test it.
    bool Execute();

private:
    QByteArray m_input;
    QByteArray m_output;
    QByteArray m_salt;
    // Its own, so that two components may hash at the same time.
    CryptData m_data;
};
