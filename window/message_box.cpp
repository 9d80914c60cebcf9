#include "message_box.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

QString fromCp1252(const char *text)
{
    if (!text)
        return QString();
    const size_t length = winsvcCp1252ToUtf8(text, nullptr, 0);
    // Room for the NUL too: an empty text (no match) is a box like any other.
    QByteArray utf8(static_cast<qsizetype>(length + 1), '\0');
    winsvcCp1252ToUtf8(text, utf8.data(), length + 1);
    return QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(length))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void showMessageBox(const QString &caption, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // exec() would make the box application-modal; shown without modality
    // the main window stays usable, and a search can start from within.
    box.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec();
}

QMessageBox::Icon messageBoxIcon(UINT flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case 0x20u:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int qtMessageBoxPresenter(HWND, const char *text, const char *caption, UINT flags)
{
    showMessageBox(fromCp1252(caption), fromCp1252(text), messageBoxIcon(flags));
    return IDOK;
}

void showErrorBox(const QString &message)
{
    showMessageBox(QCoreApplication::applicationName(), message, QMessageBox::Critical);
}
