#include "TFlatMemo.h"

#include "AnsiCodec.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// A paragraph of the document holds up to this many of the text's lines, joined by line
// separators: a document with a block per line costs microseconds and hundreds of bytes per line,
// and a file of millions of lines would take seconds to load. A paragraph is laid out whole when
// it shows, and again with every key typed into it, so it also stops growing once it holds this
// many characters. Measured on 60 MiB: 64 lines a paragraph cost a quarter more to load and save
// than 256; 1024 lines made a key in the middle take 7 ms instead of 1.6.
constexpr int LinesPerBlock = 256;
constexpr qsizetype CharsPerBlock = 8192;
// Characters handed to the document at a time.
constexpr qsizetype PieceLength = qsizetype(64) * 1024;

// 0x8000 in each 16-bit lane of x that is zero, nothing elsewhere.
uint64_t zeroLanes(uint64_t x)
{
    constexpr uint64_t low15 = 0x7fff7fff7fff7fff;
    return ~(((x & low15) + low15) | x | low15);
}

// Whether one of the four characters at p is c.
bool holds(const QChar* p, char16_t c)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return zeroLanes(word ^ (0x0001000100010001 * c)) != 0;
}

} // namespace

TFlatMemo::TFlatMemo(QWidget* parent)
    : QPlainTextEdit(parent), m_colorFocused(palette().color(QPalette::Button)),
      m_colorFlat(palette().color(QPalette::Button))
{
    // The frame reserves its three pixels so that the viewport and the scroll bar stay inside
    // them; the frame's own drawing is replaced by ours. Contents margins would not do: the
    // scroll area resets them from the frame width whenever it lays out its children.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(FrameWidth);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    updateLook();
}

void TFlatMemo::setColorFocused(const QColor& color)
{
    m_colorFocused = color;
    updateLook();
}

void TFlatMemo::setColorBorder(const QColor& color)
{
    m_colorBorder = color;
    update();
}

void TFlatMemo::setColorFlat(const QColor& color)
{
    m_colorFlat = color;
    updateLook();
}

QString TFlatMemo::Text() const
{
    // A block's text, not toPlainText(): the latter turns a no-break space into a blank. Each
    // paragraph's end but the last becomes CR LF; a line separator inside one does too.
    QString text(document()->characterCount() + document()->blockCount(), Qt::Uninitialized);
    qsizetype used = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        const qsizetype most = used + 2 * line.size() + 2;
        if (most > text.size())
            text.resize(std::max(most, 2 * text.size()));
        QChar* const start = text.data();
        QChar* out = start + used;
        const QChar* c = line.constData();
        const QChar* const end = c + line.size();
        while (c != end) {
            const QChar* run = c;
            while (end - c >= 4 && !holds(c, QChar::LineSeparator))
                c += 4;
            while (c != end && *c != QChar::LineSeparator)
                ++c;
            std::memcpy(static_cast<void*>(out), run, std::size_t(c - run) * sizeof(QChar));
            out += c - run;
            if (c != end) {
                *out++ = u'\r';
                *out++ = u'\n';
                ++c;
            }
        }
        if (block.next().isValid()) {
            *out++ = u'\r';
            *out++ = u'\n';
        }
        used = out - start;
    }
    text.truncate(used);
    return text;
}

TFlatMemo::ByteReader::ByteReader(const TFlatMemo& memo)
    : m_document(*memo.document()), m_encoding(memo.encoding())
{
    rewind();
}

void TFlatMemo::ByteReader::rewind()
{
    m_block = m_document.begin();
    m_text = m_block.text();
    m_at = 0;
    m_dueAt = m_dueEnd = 0;
}

qsizetype TFlatMemo::ByteReader::read(char* const into, const qsizetype room)
{
    char* out = into;
    char* const end = into + room;
    const auto lineBreak = [&] {
        *out++ = '\r';
        m_due[0] = '\n';
        m_dueAt = 0;
        m_dueEnd = 1;
    };
    while (out != end) {
        if (m_dueAt != m_dueEnd) {
            *out++ = m_due[m_dueAt++];
            continue;
        }
        if (m_at == m_text.size()) {
            // Each paragraph's end but the last is a line break.
            m_block = m_block.next();
            if (!m_block.isValid())
                break;
            m_text = m_block.text();
            m_at = 0;
            lineBreak();
            continue;
        }
        // Every character gives at least one byte.
        const QChar* c = m_text.constData() + m_at;
        const QChar* const stop = c + std::min<qsizetype>(m_text.size() - m_at, end - out);
        const QChar* const textEnd = m_text.constData() + m_text.size();
        // A surrogate pair is taken whole and may step one past stop.
        while (c < stop && out != end) {
            // Sixteen characters at a time where they fit; the ASCII ones up to the first other
            // character count, and that one goes on its own.
            if (stop - c >= 16 && end - out >= 16) {
                const int plain = ansi::detail::narrowSixteen(c, out);
                c += plain;
                out += plain;
                if (plain == 16)
                    continue;
            }
            const QChar ch = *c++;
            if (ch.unicode() < 0x80) {
                *out++ = char(ch.unicode());
            } else if (ch == QChar::LineSeparator) {
                lineBreak();
                break;
            } else if (m_encoding == text::Encoding::Windows1252) {
                out = ansi::fromUnicode(QStringView(&ch, 1), out);
            } else {
                // A character's two to four bytes; what does not fit waits in m_due.
                const qsizetype units =
                    ch.isHighSurrogate() && c != textEnd && c->isLowSurrogate() ? 2 : 1;
                const QByteArray utf8 = QStringView(c - 1, units).toUtf8();
                c += units - 1;
                const qsizetype fits = std::min<qsizetype>(utf8.size(), end - out);
                std::memcpy(out, utf8.constData(), std::size_t(fits));
                out += fits;
                if (fits < utf8.size()) {
                    m_dueEnd = int(utf8.size() - fits);
                    std::memcpy(m_due, utf8.constData() + fits, std::size_t(m_dueEnd));
                    m_dueAt = 0;
                    break;
                }
            }
        }
        m_at = c - m_text.constData();
    }
    return out - into;
}

void TFlatMemo::setText(const QString& text)
{
    Builder builder;
    builder.append(text);
    takeText(builder.finish(thread()));
}

TFlatMemo::Builder::Builder()
    : m_document(std::make_unique<QTextDocument>()),
      m_paragraphs([this](QString&& piece) { insert(piece); })
{
    // A load is no step to undo, and its history would hold a second copy of the text.
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document.get());
    m_cursor.beginEditBlock();
}

TFlatMemo::Builder::~Builder() = default;

void TFlatMemo::Builder::insert(const QString& piece)
{
    m_cursor.insertText(piece);
}

std::unique_ptr<QTextDocument> TFlatMemo::Builder::finish(QThread* memoThread)
{
    m_paragraphs.finish();
    m_cursor.endEditBlock();
    m_cursor = QTextCursor();
    m_document->moveToThread(memoThread);
    return std::move(m_document);
}

void TFlatMemo::takeText(std::unique_ptr<QTextDocument> text)
{
    QTextDocument* const old = document();
    // The editor deletes only a document of its own making; one taken in before is ours to.
    const bool ours = old->parent() == this;
    text->setParent(this);
    text->setDefaultFont(old->defaultFont());
    text->setDefaultTextOption(old->defaultTextOption());
    text->setDocumentMargin(old->documentMargin());
    text->setDocumentLayout(new QPlainTextDocumentLayout(text.get()));
    text->setUndoRedoEnabled(true);
    text->setModified(false);
    setDocument(text.release());
    if (ours)
        delete old;
}

TFlatMemo::Paragraphs::Paragraphs(std::function<void(QString&&)> hand)
    : m_hand(std::move(hand)), m_pending(PieceLength, Qt::Uninitialized)
{}

void TFlatMemo::Paragraphs::finish()
{
    flush();
}

void TFlatMemo::Paragraphs::append(QStringView piece)
{
    const QChar* c = piece.data();
    const QChar* const end = c + piece.size();
    while (c != end) {
        // A line's characters go over in one run, as far as the pending piece has room.
        const QChar* const stop = c + std::min<qsizetype>(end - c, PieceLength - m_used);
        const QChar* run = c;
        while (c != stop && *c != u'\r' && *c != u'\n')
            ++c;
        if (c != run) {
            std::memcpy(static_cast<void*>(m_pending.data() + m_used), run,
                        std::size_t(c - run) * sizeof(QChar));
            m_used += c - run;
            m_charsInBlock += c - run;
            m_afterCr = false;
        }
        if (c != stop)
            lineBreak(*c++ == u'\n');
        if (m_used >= PieceLength)
            flush();
    }
}

void TFlatMemo::Paragraphs::appendAnsi(QByteArrayView piece)
{
    const char* c = piece.data();
    const char* const end = c + piece.size();
    while (c != end) {
        QChar* const pending = m_pending.data();
        // Eight bytes at a time, widened whole where the pending piece has room: the ASCII ones
        // before the first break or other byte count, and that byte goes on its own.
        if (end - c >= 8 && PieceLength - m_used >= 8) {
            const uint64_t special = ansi::detail::specialBytes(c);
            ansi::detail::widenEight(c, pending + m_used);
            const int plain = special == 0 ? 8 : std::countr_zero(special) / 8;
            if (plain > 0) {
                m_used += plain;
                m_charsInBlock += plain;
                m_afterCr = false;
                c += plain;
            }
            if (plain == 8) {
                if (m_used >= PieceLength)
                    flush();
                continue;
            }
        }
        const char b = *c++;
        if (b == '\r' || b == '\n') {
            lineBreak(b == '\n');
        } else {
            pending[m_used++] = QChar(ansi::toUnicode(b));
            ++m_charsInBlock;
            m_afterCr = false;
        }
        if (m_used >= PieceLength)
            flush();
    }
}

bool TFlatMemo::Paragraphs::appendUtf8(QByteArrayView piece)
{
    if (!m_utf8Kept)
        return false;
    QString text;
    if (!m_utf8.take(piece, text) || !memoKeepsUtf8(text)) {
        m_utf8Kept = false;
        return false;
    }
    append(text);
    return true;
}

bool memoKeepsUtf8(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xFDD0 ||
            u == 0xFDD1)
            return false;
    }
    return true;
}

// A CR, or an LF, read: an LF right after a CR ends no further line.
void TFlatMemo::Paragraphs::lineBreak(bool lf)
{
    if (lf && m_afterCr) {
        m_afterCr = false;
        return;
    }
    m_afterCr = !lf;
    if (++m_linesInBlock < LinesPerBlock && m_charsInBlock < CharsPerBlock) {
        m_pending[m_used++] = QChar::LineSeparator;
    } else {
        m_pending[m_used++] = QChar::ParagraphSeparator;
        m_linesInBlock = 0;
        m_charsInBlock = 0;
    }
}

void TFlatMemo::Paragraphs::flush()
{
    if (m_used == 0)
        return;
    m_pending.truncate(m_used);
    m_used = 0;
    m_hand(std::exchange(m_pending, QString(PieceLength, Qt::Uninitialized)));
}

bool TFlatMemo::Modified() const
{
    return document()->isModified();
}

void TFlatMemo::setModified(bool modified)
{
    document()->setModified(modified);
}

QColor TFlatMemo::currentBackground() const
{
    return (hasFocus() || m_hovered) ? m_colorFocused : m_colorFlat;
}

void TFlatMemo::updateLook()
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, currentBackground());
    viewport()->setPalette(p);
    update();
}

bool TFlatMemo::event(QEvent* event)
{
    // The scroll area's own paint event draws only the frame: ours.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.fillRect(rect(), currentBackground());
        painter.setPen(m_colorBorder);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TFlatMemo::keyPressEvent(QKeyEvent* event)
{
    // An Alt+letter that no button took is a missed accelerator, not text.
    if ((event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (!text::canEncode(event->text(), m_encoding)) {
        event->accept();
        emit inputRefused(this, text::cannotHoldText(m_encoding));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TFlatMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!text::canEncode(event->commitString(), m_encoding)) {
        event->accept();
        emit inputRefused(this, text::cannotHoldText(m_encoding));
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TFlatMemo::canInsertFromMimeData(const QMimeData* source) const
{
    // Any text: one that cannot be taken is refused, with its reason, when it arrives.
    return source->hasText();
}

void TFlatMemo::insertFromMimeData(const QMimeData* source)
{
    // A paste, or a drop, with any such character is refused whole.
    if (!source->hasText())
        return;
    if (!text::canEncode(source->text(), m_encoding)) {
        emit inputRefused(this, text::cannotHoldText(m_encoding));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void TFlatMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    updateLook();
}

void TFlatMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    updateLook();
}

void TFlatMemo::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    updateLook();
    QPlainTextEdit::enterEvent(event);
}

void TFlatMemo::leaveEvent(QEvent* event)
{
    m_hovered = false;
    updateLook();
    QPlainTextEdit::leaveEvent(event);
}

} // namespace platform
