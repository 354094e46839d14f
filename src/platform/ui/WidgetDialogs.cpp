#include "platform/ui/WidgetDialogs.h"

#include <QFileDialog>
#include <QPushButton>

std::unique_ptr<QMessageBox> WidgetDialogs::MakeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) const
{
    const DialogWords& w = Words();
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(icon);
    box->setText(text);
    if (icon == QMessageBox::Question) {
        box->setWindowTitle(w.confirm);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::No);
        box->button(QMessageBox::Yes)->setText(w.yes);
        box->button(QMessageBox::No)->setText(w.no);
    } else {
        box->setWindowTitle(icon == QMessageBox::Critical  ? w.error
                            : icon == QMessageBox::Warning ? w.warning
                                                           : w.information);
        box->setStandardButtons(QMessageBox::Ok);
        box->button(QMessageBox::Ok)->setText(w.ok);
    }
    return box;
}

void WidgetDialogs::Error(QWidget* parent, const QString& text)
{
    MakeBox(parent, QMessageBox::Critical, text)->exec();
}

void WidgetDialogs::Warning(QWidget* parent, const QString& text)
{
    MakeBox(parent, QMessageBox::Warning, text)->exec();
}

void WidgetDialogs::Information(QWidget* parent, const QString& text)
{
    MakeBox(parent, QMessageBox::Information, text)->exec();
}

bool WidgetDialogs::Question(QWidget* parent, const QString& text)
{
    return MakeBox(parent, QMessageBox::Question, text)->exec() == QMessageBox::Yes;
}

QString WidgetDialogs::PickFolder(QWidget* parent, const QString& title, const QString& startDir)
{
    return QFileDialog::getExistingDirectory(parent, title, startDir);
}
