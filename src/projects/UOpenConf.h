/*
 * Declares the configuration-opening dialog; SL holds the folder names listed at the last showing
 * and Name_Conf the selected one, both public so they can be read after the dialog closes.
 */
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class ImageButton;

// The "Open Configuration" dialog.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    explicit TFOpenConf(QWidget* parent = nullptr);
    void Set_Lang();
    void Load_Existing_Configuration();
    int Search_Open_Conf(const QString& snc) const;
    void ListBox1Click();

    QStringList SL;
    QString Name_Conf;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FormShow();

    QLabel* Label1;
    QListWidget* ListBox1;
    QWidget* P_Button;
    ImageButton* Btn_OK;
    ImageButton* Btn_Cancel;
};
