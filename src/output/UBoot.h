#pragma once

#include <QDialog>

// Device update window.
class TFBoot : public QDialog {
    Q_OBJECT
public:
    explicit TFBoot(QWidget* parent = nullptr);
    void Set_Lang();
    int Form_Type = 1;  // 1: update over Ethernet
};
