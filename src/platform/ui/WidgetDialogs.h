#pragma once

#include "platform/ui/Dialogs.h"

#include <QMessageBox>
#include <memory>

// The real dialogs: Qt message boxes and the folder picker.
class WidgetDialogs : public Dialogs {
public:
    void Error(QWidget* parent, const QString& text) override;
    void Warning(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text) override;
    bool Question(QWidget* parent, const QString& text) override;
    QString PickFolder(QWidget* parent, const QString& title, const QString& startDir) override;

    // The box as shown, for the calls above and for tests.
    std::unique_ptr<QMessageBox> MakeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) const;
};
