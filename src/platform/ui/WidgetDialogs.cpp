/*
 * Wraps Qt message boxes and file pickers behind the Dialogs interface. Each message call builds
 * its box with makeBox, which takes the title and button captions from words(), then runs it
 * modally. The box is destroyed once exec() returns. The file and folder calls hand straight to
 * QFileDialog and return its path, which is empty when the user cancels.
 */
#include "platform/ui/WidgetDialogs.h"

#include <QFileDialog>
#include <QPushButton>

std::unique_ptr<QMessageBox> WidgetDialogs::makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) const
{
    const DialogWords& w = words();
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(icon);
    box->setText(text);
    // A question gets Yes and No with No as the default, so pressing Enter at once answers No.
    if (icon == QMessageBox::Question) {
        box->setWindowTitle(w.confirm);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::No);
        box->button(QMessageBox::Yes)->setText(w.yes);
        box->button(QMessageBox::No)->setText(w.no);
    } else {
        // Critical maps to the error title and Warning to the warning title. Every other icon,
        // Information included, gets the information title.
        box->setWindowTitle(icon == QMessageBox::Critical  ? w.error
                            : icon == QMessageBox::Warning ? w.warning
                                                           : w.information);
        box->setStandardButtons(QMessageBox::Ok);
        box->button(QMessageBox::Ok)->setText(w.ok);
    }
    return box;
}

void WidgetDialogs::error(QWidget* parent, const QString& text)
{
    makeBox(parent, QMessageBox::Critical, text)->exec();
}

void WidgetDialogs::warning(QWidget* parent, const QString& text)
{
    makeBox(parent, QMessageBox::Warning, text)->exec();
}

bool WidgetDialogs::question(QWidget* parent, const QString& text)
{
    // Only a Yes press counts as true. No, or any other way of closing the box, gives false.
    return makeBox(parent, QMessageBox::Question, text)->exec() == QMessageBox::Yes;
}

void WidgetDialogs::information(QWidget* parent, const QString& text)
{
    makeBox(parent, QMessageBox::Information, text)->exec();
}

QString WidgetDialogs::saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                    const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString WidgetDialogs::openFileName(QWidget* parent, const QString& title, const QString& startDir,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, startDir, filter);
}

QString WidgetDialogs::pickFolder(QWidget* parent, const QString& title, const QString& startDir)
{
    return QFileDialog::getExistingDirectory(parent, title, startDir);
}
