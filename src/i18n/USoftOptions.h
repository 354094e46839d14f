/*
 * Declares the options dialog; Set_Lang re-texts it from the string table.
 */
#pragma once

#include <QDialog>

// Software options window.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFSoftOptions(QWidget* parent = nullptr);
    void Set_Lang();
};
