#pragma once

#include <QObject>
#include <QString>
#include <array>

class QLineEdit;

// Four byte fields of one IPv4 address made to type like one: "." moves to
// the next byte with its text selected (the "." itself is never inserted), a
// byte entered by the keyboard has its text selected so typing replaces it,
// Backspace in an empty byte goes back to the end of the previous one, and a
// whole dotted address pasted or typed at once fills the four bytes from the
// field it lands in. The fields keep their names, limits and validators.
class AddressFields : public QObject {
    Q_OBJECT
public:
    AddressFields(const std::array<QLineEdit*, 4>& fields, QObject* parent);

    // A "." in the fourth byte moves on to this field (the next address).
    void continueAt(QLineEdit* next) { m_next = next; }

    // The bytes as one text with dots between them.
    QString text() const;
    // Fills the bytes from `first` on from a dotted text; false, with nothing
    // changed, when the text is not one to four numbers separated by dots
    // that fit from there.
    bool fillFrom(int first, const QString& dotted);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int indexOf(QObject* watched) const;
    // Gives a byte the focus with its text selected, when it can take it.
    void enter(int index, bool selectAll);

    std::array<QLineEdit*, 4> m_fields;
    QLineEdit* m_next = nullptr;
};
