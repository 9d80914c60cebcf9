// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_loader.h"

#include "tcombobox.h"

#include <QUiLoader>

namespace {

// Builds a widget tree from a form description, choosing who makes each widget: the caller's
// factory, this class or Qt. One loader serves one form, since it remembers that the form has been
// made.
class FormLoader : public QUiLoader
{
public:
    explicit FormLoader(FormFactory makeForm) : makeForm_(makeForm)
    {
        // Only the classes compiled in: no Designer plugins from the system.
        clearPluginPaths();
    }

    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        QWidget *widget = nullptr;
        // The first widget without a parent is the form, whatever class the description names for
        // it.
        if (!parent && !formMade_) {
            widget = makeForm_();
            formMade_ = true;
        } else if (className == QLatin1String("TComboBox")) {
            widget = new TComboBox(parent);
        } else {
            return QUiLoader::createWidget(className, parent, name);
        }
        // Widgets made here need their name set by hand, or a later search by name would miss
        // them.
        widget->setObjectName(name);
        return widget;
    }

private:
    FormFactory makeForm_;
    bool formMade_ = false;
};

} // namespace

QWidget *loadForm(QIODevice *description, FormFactory makeForm, QString *error)
{
    FormLoader loader(makeForm);
    QWidget *form = loader.load(description);
    if (!form && error)
        *error = loader.errorString();
    return form;
}
