#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The modal open dialog as a non-visual component: it remembers the last confirmed name in
// FileName, and a confirmed pick makes the file's folder the working folder (FileIO.h) that
// relative names resolve against, without entering it. The folder goes back to the process's
// current directory when the dialog that chose it goes.
class TOpenDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Filter READ Filter WRITE setFilter)
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE setDefaultExt)

public:
    explicit TOpenDialog(QObject* owner = nullptr);
    ~TOpenDialog() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // "description|pattern"
    QString Filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& ext) { m_defaultExt = ext; }

    // True when the user confirmed a name; FileName then holds its full path.
    bool Execute();

private:
    QString m_fileName;
    QString m_title;
    QString m_filter;
    QString m_defaultExt;
};

} // namespace platform
