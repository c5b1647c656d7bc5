#include "Desktop.h"

#include "Version.h"

#include <QDir>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace desktop {

QString qtTranslationsDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool loadQtGerman(QTranslator& translator, const QString& directory)
{
    // qtbase alone: the qt_de meta catalogue also pulls in modules the program does not use, and
    // fails as a whole when one of them is missing.
    return translator.load(QStringLiteral("qtbase_de"), directory);
}

Language programLanguage(const QStringList& uiLanguages)
{
    for (const QString& name : uiLanguages) {
        switch (QLocale(name).language()) {
        case QLocale::German:
            return Language::German;
        case QLocale::English:
            return Language::English;
        default:
            break;
        }
    }
    return Language::German;
}

bool loadProgramEnglish(QTranslator& translator)
{
    return translator.load(QStringLiteral(":/i18n/pfortwerk_en.qm"));
}

void installTranslations(Language language, QTranslator& program, QTranslator& qt)
{
    if (language == Language::English) {
        if (loadProgramEnglish(program))
            QCoreApplication::installTranslator(&program);
    } else if (loadQtGerman(qt)) {
        QCoreApplication::installTranslator(&qt);
    }
}

QIcon applicationIcon()
{
    // The build puts exactly the listed sizes there; each file's size is read from its header.
    // Given its size, the icon decodes a file only when that size is drawn: decoding all of them
    // took a tenth of the start-up.
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString& name : icons.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QString file = icons.filePath(name);
        icon.addFile(file, QImageReader(file).size());
    }
    return icon;
}

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Pfortwerk"));
    QCoreApplication::setApplicationVersion(QLatin1String(version::product));
    // Lets a Wayland compositor find the desktop entry, and so the icon, for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.pfortwerk.Pfortwerk"));
}

void setApplicationIcon()
{
    QGuiApplication::setWindowIcon(applicationIcon());
}

namespace {

// A timer's turn: the window draws itself first.
void setApplicationIconSoon()
{
    QTimer::singleShot(1, qApp, &setApplicationIcon);
}

class FirstExpose final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            setApplicationIconSoon();
            deleteLater();
        }
        return false;
    }
};

} // namespace

void setApplicationIconOnceExposed(QWindow& window)
{
    if (window.isExposed())
        setApplicationIconSoon();
    else
        window.installEventFilter(new FirstExpose(&window));
}

ProgramSetup::ProgramSetup() : ProgramSetup(programLanguage(QLocale::system().uiLanguages())) {}

ProgramSetup::ProgramSetup(Language language)
{
    setApplicationIdentity();
    // English for a user whose language is English, German for everyone else. Without Qt's
    // German catalogue Qt's English texts remain.
    installTranslations(language, m_programTexts, m_qtTexts);
    // The layout was drawn in this font; a Linux desktop rarely has it.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});
}

} // namespace desktop
