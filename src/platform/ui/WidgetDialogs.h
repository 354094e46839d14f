#pragma once

#include "platform/ui/Dialogs.h"

// The real dialogs: Qt message boxes and the folder picker.
class WidgetDialogs : public Dialogs {
public:
    void Error(QWidget* parent, const QString& text) override;
    void Warning(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text) override;
    bool Question(QWidget* parent, const QString& text) override;
    QString PickFolder(QWidget* parent, const QString& title, const QString& startDir) override;
};
