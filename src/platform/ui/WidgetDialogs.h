#pragma once

#include "platform/ui/Dialogs.h"

#include <QMessageBox>
#include <memory>

// The real dialogs: Qt message boxes and the folder picker.
class WidgetDialogs : public Dialogs {
public:
    void error(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    bool question(QWidget* parent, const QString& text) override;
    QString pickFolder(QWidget* parent, const QString& title, const QString& startDir) override;
    QString pickSaveFile(QWidget* parent, const QString& title, const QString& startPath,
                         const QString& filter) override;

    // The box as shown, for the calls above and for tests.
    std::unique_ptr<QMessageBox> makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) const;
};
