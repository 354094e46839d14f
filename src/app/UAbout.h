#pragma once

#include <QDialog>

class QLabel;

// The about box; its texts are fixed English.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);
    void Label4Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    QLabel* Label2;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label12;
};
