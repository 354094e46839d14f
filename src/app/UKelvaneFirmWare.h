#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class ImageButton;

// The main window: the five steps, the shared state and the services other
// windows call (Start_Program, Change_Language).
class TFKelvaneFirmWare : public QWidget {
    Q_OBJECT
public:
    explicit TFKelvaneFirmWare(const QString& exeDir, QWidget* parent = nullptr);

    void Btn_Click(QObject* Sender);
    void Create_New_Project();
    void Open_Project();
    void Update_Device();
    // Starts a program and waits up to StartProgramLimitMs for it to end;
    // false when it could not be started.
    bool Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo);
    void Change_Language();
    void Set_Lang();
    // Writes the settings file; a failure is shown to the user. True on success.
    bool Save_Setting();
    void L_TalvexClick();
    void Timer_UpdateTimer();
    void LL_UpdateLinkClick(const QString& link);
    // Enables the update timer exactly when both internet options are on.
    void ApplyTimerRule();

    QTimer* Timer_Update;
    static int StartProgramLimitMs;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate(const QString& exeDir);
    void ShowProjectLabels();
    ImageButton* StepButton(const char* name, int left, int top);

    QLabel* L_Begin;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* L_Step[9] = {};
    QLabel* L_Talvex;
    QLabel* LL_Update;
    ImageButton* Btn_Info;
    ImageButton* Btn_Opz;
    ImageButton* Btn_Close;
    ImageButton* Btn_New;
    ImageButton* Btn_Open;
    ImageButton* Btn_Prm_Gen;
    ImageButton* Btn_IOLink_Set_Access;
    ImageButton* Btn_IOLink_IODD;
    ImageButton* Btn_CreateBin;
};
