/*
 * Declares the new-configuration dialog: a name edit with OK and Cancel buttons, whose OK handler
 * creates the project and accepts only on success.
 */
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class ImageButton;

// The "Create New Configuration" dialog.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    explicit TFNew_Project(QWidget* parent = nullptr);
    void Set_Lang();
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    QLabel* Label1;
    QLineEdit* E_New_Proj;
    ImageButton* Btn_OK;
    ImageButton* Btn_Cancel;
};
