#pragma once

#include <QDialog>

// Communication settings window.
class TFParGen : public QDialog {
    Q_OBJECT
public:
    explicit TFParGen(QWidget* parent = nullptr);
    void Set_Lang();
    // Loads the project's document and shows the window modally; a document
    // that cannot be read is reported and the window is not shown.
    int Execute();
};
