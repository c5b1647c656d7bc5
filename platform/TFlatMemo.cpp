#include "TFlatMemo.h"

#include "AnsiCodec.h"
#include "FieldValidator.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextDocument>

namespace platform {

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
    // toRawText(), not toPlainText(): the latter turns a no-break space into a blank.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}

void TFlatMemo::setText(const QString& text)
{
    QString paragraphs = text;
    paragraphs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(paragraphs);
    setModified(false);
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
    if (!ansi::canEncode(event->text())) {
        event->accept();
        signalRefusal(this, notInWindows1252Text());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TFlatMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!ansi::canEncode(event->commitString())) {
        event->accept();
        signalRefusal(this, notInWindows1252Text());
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
    if (!ansi::canEncode(source->text())) {
        signalRefusal(this, notInWindows1252Text());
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
