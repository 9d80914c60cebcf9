#include "message_box.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>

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

// Qt wraps a box's text at about 500 pixels, while the library's lists run
// ten words to a line: the text's column is made as wide as its longest
// line, within three quarters of the screen.
void widenToLongestLine(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!layout || !label)
        return;
    const QFontMetrics metrics(label->font());
    int longest = 0;
    for (const QString &line : box.text().split(QLatin1Char('\n')))
        longest = qMax(longest, metrics.horizontalAdvance(line));
    const int room = box.screen()->availableGeometry().width() * 3 / 4;
    const int width = qMin(longest + 2 * label->margin() + 2, room);
    int row, column, rows, columns;
    layout->getItemPosition(layout->indexOf(label), &row, &column, &rows, &columns);
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), layout->rowCount(), column);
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
    widenToLongestLine(box);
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
