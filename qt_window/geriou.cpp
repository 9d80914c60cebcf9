// SPDX-License-Identifier: GPL-3.0-or-later
#include "geriou.h"

#include "form_loader.h"
#include "message_box.h"
#include "pattern_text.h"
#include "result_layout.h"
#include "tcombobox.h"
#include "unheld_character.h"
#include "vezed.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

// Builds the main window from its form description and ties the library's open state and the
// pattern block to the window's visibility. Creation loads the form, binds the named controls to
// members and only then finishes loading. Showing opens the library and allocates the block, a
// click copies the typed pattern into it and starts the search, and hiding releases both.
TForm1 *Form1 = nullptr;

namespace {

const char outOfMemory[] = "Out of memory";

// Going through UCS-4 gives one number even for a character that takes two UTF-16 units, such as
// U+1F600. An empty string gives 0.
QString unheldMessage(const QString &character)
{
    const uint codePoint = character.toUcs4().value(0);
    return QString::asprintf(unheldCharacterFormat, character.toUtf8().constData(), codePoint);
}

} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
}

TForm1::~TForm1()
{
    // Destroying a visible window hides it first, which runs FormHide.
    if (isVisible())
        hide();
    // Another form may have taken the global pointer, so it is cleared only if it still points
    // here.
    if (Form1 == this)
        Form1 = nullptr;
}

TForm1 *TForm1::create(QString *error)
{
    Q_INIT_RESOURCE(kroazer);
    QFile description(QStringLiteral(":/kroazer/geriou.ui"));
    if (!description.open(QIODevice::ReadOnly)) {
        if (error)
            *error = description.errorString();
        return nullptr;
    }
    return createFrom(&description, error);
}

// Does not take over the description. On any failure the half-made form is deleted and null
// returned, so the caller never holds a form with unbound controls.
TForm1 *TForm1::createFrom(QIODevice *description, QString *error)
{
    QWidget *loaded = loadForm(description, []() -> QWidget * { return new TForm1; }, error);
    auto *form = qobject_cast<TForm1 *>(loaded);
    if (!form) {
        delete loaded;
        return nullptr;
    }
    if (!form->bindControls(error)) {
        delete form;
        return nullptr;
    }
    // Must follow bindControls, so that the control members are set by then.
    form->formLoaded();
    return form;
}

bool TForm1::bindControls(QString *error)
{
    // Ties a control's name in the description to the member that receives it and the class it
    // must have.
    struct Member {
        const char *name;
        QWidget **address;
        const QMetaObject *kind;
    };
    const Member members[] = {
        {"Button1", reinterpret_cast<QWidget **>(&Button1), &QPushButton::staticMetaObject},
        {"Label1", reinterpret_cast<QWidget **>(&Label1), &QLabel::staticMetaObject},
        {"Label2", reinterpret_cast<QWidget **>(&Label2), &QLabel::staticMetaObject},
        {"Label3", reinterpret_cast<QWidget **>(&Label3), &QLabel::staticMetaObject},
        {"Label4", reinterpret_cast<QWidget **>(&Label4), &QLabel::staticMetaObject},
        {"Label5", reinterpret_cast<QWidget **>(&Label5), &QLabel::staticMetaObject},
        {"Label6", reinterpret_cast<QWidget **>(&Label6), &QLabel::staticMetaObject},
        {"Label7", reinterpret_cast<QWidget **>(&Label7), &QLabel::staticMetaObject},
        {"Label8", reinterpret_cast<QWidget **>(&Label8), &QLabel::staticMetaObject},
        {"Label9", reinterpret_cast<QWidget **>(&Label9), &QLabel::staticMetaObject},
        {"Label10", reinterpret_cast<QWidget **>(&Label10), &QLabel::staticMetaObject},
        {"Image1", reinterpret_cast<QWidget **>(&Image1), &QLabel::staticMetaObject},
        {"Label11", reinterpret_cast<QWidget **>(&Label11), &QLabel::staticMetaObject},
        {"ComboBox1", reinterpret_cast<QWidget **>(&ComboBox1), &TComboBox::staticMetaObject},
    };
    for (const Member &member : members) {
        // Only direct children count: a control moved into a container in the description would no
        // longer be found.
        QWidget *control = findChild<QWidget *>(QLatin1String(member.name), Qt::FindDirectChildrenOnly);
        // A subclass of the expected class is accepted too.
        if (!control || !control->metaObject()->inherits(member.kind)) {
            if (error)
                *error = QStringLiteral("The form has no %1 of class %2.")
                             .arg(QLatin1String(member.name), QLatin1String(member.kind->className()));
            return false;
        }
        *member.address = control;
    }
    return true;
}

void TForm1::FormShow()
{
    vezedInit();
    libraryOpen_ = true;
    // If this fails the window stays open with the library ready, and Button1Click tries again.
    PatternBuffer = static_cast<char *>(std::malloc(patternBlockSize));
    if (!PatternBuffer)
        showErrorBox(QLatin1String(outOfMemory));
}

void TForm1::FormHide()
{
    // Freeing null does nothing, so a failed allocation needs no test here. Clearing the pointer
    // keeps a later show or click from using the old block.
    std::free(PatternBuffer);
    PatternBuffer = nullptr;
    if (libraryOpen_) {
        // Cleared before the call, so that each vezedInit is matched by one vezedExit even if
        // hiding runs again.
        libraryOpen_ = false;
        vezedExit();
    }
}

void TForm1::Button1Click()
{
    // A click before the first show or after hiding does nothing.
    if (!libraryOpen_)
        return;
    // Without its block the window tries again for one; no search can be
    // made without it.
    if (!PatternBuffer)
        PatternBuffer = static_cast<char *>(std::malloc(patternBlockSize));
    if (!PatternBuffer) {
        showErrorBox(QLatin1String(outOfMemory));
        return;
    }
    QString unheld;
    if (!copyPatternText(ComboBox1->currentText(), PatternBuffer, &unheld)) {
        // Told as the library tells a pattern it cannot search.
        showMessageBox(QString::fromLatin1(searchErrorCaption), unheldMessage(unheld), QMessageBox::Critical);
        return;
    }
    // Reached only with the library open, the block allocated and the whole pattern copied into
    // it.
    vezedGeriou(PatternBuffer);
}
