#pragma once

#include "TextCodec.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <memory>

class QThread;

namespace platform {

// A multi-line memo with a flat frame of its own: one line in ColorBorder and two pixels of
// background inside it. The background is ColorFlat at rest and ColorFocused while the memo has
// the focus or the mouse. Its text separates lines by CR LF, whatever Qt keeps inside. Its text
// is in the encoding of the file it shows (UTF-8 until a file says otherwise): a typed or pasted
// character that the encoding cannot hold is refused, so that what the memo shows is what a save
// writes.
class TFlatMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor ColorFocused READ ColorFocused WRITE setColorFocused)
    Q_PROPERTY(QColor ColorBorder READ ColorBorder WRITE setColorBorder)
    Q_PROPERTY(QColor ColorFlat READ ColorFlat WRITE setColorFlat)

public:
    static constexpr int FrameWidth = 3;

    explicit TFlatMemo(QWidget* parent = nullptr);

    QColor ColorFocused() const { return m_colorFocused; }
    void setColorFocused(const QColor& color);
    QColor ColorBorder() const { return m_colorBorder; }
    void setColorBorder(const QColor& color);
    QColor ColorFlat() const { return m_colorFlat; }
    void setColorFlat(const QColor& color);

    // The whole text, lines joined by CR LF. setText() takes CR LF, a lone CR and a lone LF each
    // as one line break, replaces the text and clears the modified mark.
    QString Text() const;
    void setText(const QString& text);
    // The encoding the text is saved in, and the only characters it takes.
    text::Encoding encoding() const { return m_encoding; }
    void setEncoding(text::Encoding encoding) { m_encoding = encoding; }

    // The text as Text() gives it, in the memo's encoding, in consecutive pieces of any size,
    // made as they are read, so that a save never holds them whole. The memo must not change
    // while a reader reads it.
    class ByteReader
    {
    public:
        explicit ByteReader(const TFlatMemo& memo);
        // As many bytes as fit into room; fewer only at the end, and none after it.
        qsizetype read(char* into, qsizetype room);
        void rewind();

    private:
        const QTextDocument& m_document;
        text::Encoding m_encoding;
        QTextBlock m_block;
        QString m_text; // m_block's
        qsizetype m_at = 0;
        // Bytes of a character that did not fit, the CR LF's LF among them.
        char m_due[4] = {};
        int m_dueAt = 0;
        int m_dueEnd = 0;
    };

    // The memo's document text for a text that arrives in consecutive pieces, read as setText()
    // reads a whole text (a CR LF may be split between two pieces) and grouped into the memo's
    // paragraphs. It touches no widget, so it may run on any thread; it hands over pieces of
    // about 64 Ki characters, ready for Builder::insert(), and the rest with finish().
    class Paragraphs
    {
    public:
        explicit Paragraphs(std::function<void(QString&&)> hand);

        void append(QStringView piece);
        // The same for a piece of Windows-1252 bytes, converted on the way.
        void appendAnsi(QByteArrayView piece);
        // The same for a piece of UTF-8 bytes; false, and nothing taken from then on, once the
        // bytes so far are not UTF-8 the memo keeps as it is (memoKeepsUtf8()).
        bool appendUtf8(QByteArrayView piece);
        // Whether every piece appendUtf8() took was such UTF-8, with no sequence left cut.
        bool utf8Whole() { return m_utf8.finish() && m_utf8Kept; }
        void finish();

    private:
        void lineBreak(bool lf);
        void flush();

        std::function<void(QString&&)> m_hand;
        text::Utf8Pieces m_utf8;
        bool m_utf8Kept = true;
        QString m_pending;
        qsizetype m_used = 0;
        int m_linesInBlock = 0;
        qsizetype m_charsInBlock = 0;
        bool m_afterCr = false;
    };

    // The memo's next text, built apart from the memo on any one thread (a text document is
    // reentrant), so that a file of millions of lines fills it while the window goes on painting.
    // The memo shows it once it takes it in (takeText).
    class Builder
    {
    public:
        Builder();
        ~Builder();
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;

        void append(QStringView piece) { m_paragraphs.append(piece); }
        void appendAnsi(QByteArrayView piece) { m_paragraphs.appendAnsi(piece); }
        bool appendUtf8(QByteArrayView piece) { return m_paragraphs.appendUtf8(piece); }
        // A piece that Paragraphs made, wherever they ran.
        void insert(const QString& piece);
        // The text as built, handed over to the memo's thread.
        std::unique_ptr<QTextDocument> finish(QThread* memoThread);

    private:
        std::unique_ptr<QTextDocument> m_document;
        QTextCursor m_cursor;
        Paragraphs m_paragraphs;
    };

    // Shows a text a Builder made in place of the memo's, with the memo's font and layout, the
    // cursor at its start and the modified mark clear.
    void takeText(std::unique_ptr<QTextDocument> text);

    bool Modified() const;
    void setModified(bool modified);

signals:
    // Typed, pasted or composed text was refused: a character the memo's encoding cannot hold.
    void inputRefused(QWidget* field, const QString& reason);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor currentBackground() const;
    void updateLook();

    QColor m_colorFocused;
    QColor m_colorBorder = Qt::black;
    QColor m_colorFlat;
    bool m_hovered = false;
    text::Encoding m_encoding = text::Encoding::Utf8;
};

// Whether the memo shows this text, decoded from UTF-8, as it is: the document turns a line or
// paragraph separator into a line break and keeps U+FDD0 and U+FDD1 for its frames, so a file
// that holds one would not be saved as it was.
bool memoKeepsUtf8(QStringView text);

} // namespace platform
