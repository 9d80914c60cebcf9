// SPDX-License-Identifier: GPL-3.0-or-later
// gettext set up for the terminal's messages.
#include "start_translation.h"
#include "translation.h"

#include "winshim.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#ifdef KROAZER_TRANSLATED
namespace {

bool isCLocale(const char *name)
{
    return !name || !*name || !std::strcmp(name, "C") || !std::strcmp(name, "POSIX");
}

const char *firstSet(const char *const names[], size_t count)
{
    for (size_t k = 0; k < count; k++) {
        const char *value = std::getenv(names[k]);
        if (value && *value)
            return value;
    }
    return nullptr;
}

bool isFolder(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace
#endif

void startTranslation(void)
{
#ifdef KROAZER_TRANSLATED
    const char *messages = std::setlocale(LC_MESSAGES, "");
    if (isCLocale(messages)) {
        // A locale that is not installed (br_FR.UTF-8 often is not) leaves
        // the messages in C, where gettext reads no catalogue: they take
        // C.UTF-8 instead, and the language that the locale named.
        const char *const localeNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char *asked = firstSet(localeNames, 3);
        if (!isCLocale(asked) && std::setlocale(LC_MESSAGES, "C.UTF-8")) {
            const char *const languageNames[] = {"LANGUAGE"};
            if (!firstSet(languageNames, 1))
                setenv("LANGUAGE", asked, 1);
        }
    }
    char folder[4096];
    if (winshimFileBesideExecutable("locale", folder, sizeof folder) != 0)
        return;
    if (!isFolder(folder) && winshimFileBesideExecutable("../../share/locale", folder, sizeof folder) != 0)
        return;
    bindtextdomain("kroazer", folder);
    bind_textdomain_codeset("kroazer", "UTF-8");
    textdomain("kroazer");
#endif
}
