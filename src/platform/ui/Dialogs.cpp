/*
 * Keeps the one Dialogs service the program uses, a silent one until another is installed, and
 * swaps it on request.
 */
#include "platform/ui/Dialogs.h"

namespace {

class SilentDialogs : public Dialogs {
public:
    void error(QWidget*, const QString&) override { }
    void warning(QWidget*, const QString&) override { }
    bool question(QWidget*, const QString&) override { return false; }
    QString pickFolder(QWidget*, const QString&, const QString&) override { return {}; }
    QString pickSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

std::unique_ptr<Dialogs>& current()
{
    // Created on first use; until setDialogs is called every box is answered as OK, No or Cancel.
    static std::unique_ptr<Dialogs> d = std::make_unique<SilentDialogs>();
    return d;
}

}  // namespace

Dialogs& dialogs()
{
    return *current();
}

std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d)
{
    std::unique_ptr<Dialogs> old = std::move(current());
    // A null service puts the silent one back, so dialogs() always has an object to return.
    current() = d ? std::move(d) : std::make_unique<SilentDialogs>();
    return old;
}
