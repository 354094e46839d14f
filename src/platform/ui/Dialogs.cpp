#include "platform/ui/Dialogs.h"

namespace {

class SilentDialogs : public Dialogs {
public:
    void Error(QWidget*, const QString&) override { }
    void Warning(QWidget*, const QString&) override { }
    void Information(QWidget*, const QString&) override { }
    bool Question(QWidget*, const QString&) override { return false; }
    QString PickFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

std::unique_ptr<Dialogs>& Current()
{
    static std::unique_ptr<Dialogs> d = std::make_unique<SilentDialogs>();
    return d;
}

}  // namespace

Dialogs& Dlg()
{
    return *Current();
}

std::unique_ptr<Dialogs> SetDialogs(std::unique_ptr<Dialogs> d)
{
    std::unique_ptr<Dialogs> old = std::move(Current());
    Current() = d ? std::move(d) : std::make_unique<SilentDialogs>();
    return old;
}
