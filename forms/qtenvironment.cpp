// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// qtenvironment.cpp: the environment variables that the program sets for Qt alone, and their
// return to what the session had once Qt has read them.
#include "qtenvironment.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace {

struct Changed {
    QByteArray name;
    std::optional<QByteArray> had;
};

std::vector<Changed> &ChangedForQt()
{
    static std::vector<Changed> changed;
    return changed;
}

} // namespace

void SetForQt(const char *name, const char *value)
{
    auto &changed = ChangedForQt();
    bool known = false;
    for (const Changed &c : changed)
        known = known || c.name == name;
    if (!known) {
        std::optional<QByteArray> had;
        if (qEnvironmentVariableIsSet(name))
            had = qgetenv(name);
        changed.push_back({ name, had });
    }
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

void GiveBackTheEnvironment(void (*beforeAnAddition)(void *), void *context)
{
    auto &changed = ChangedForQt();
    // A value changed back in place and a variable removed from the end, where the ones added
    // for Qt stand, move no entry that another thread may be looking for; one added back may.
    bool waited = false;
    for (const Changed &c : changed) {
        if (c.had && !qEnvironmentVariableIsSet(c.name.constData()) && !waited) {
            beforeAnAddition(context);
            waited = true;
        }
    }
    for (auto c = changed.rbegin(); c != changed.rend(); ++c) {
        if (c->had)
            qputenv(c->name.constData(), *c->had);
        else
            qunsetenv(c->name.constData());
    }
    changed.clear();
}
