#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

// Small static helpers shared by the kernel and the log tools.
class Tools : public QObject
{
    Q_OBJECT
public:
    explicit Tools(QObject *parent = nullptr) : QObject(parent) {}

    // Key name of `value` in the oKiroEnums enumeration called `enumName`;
    // empty when there is no such enumeration or no such key. The value is
    // taken as an unsigned byte, as it travels in a packet header.
    static QString enumKeyName(const QString &enumName, uint8_t value);

    // Latin spelling of a channel name for the log exports: each Cyrillic
    // letter of the fixed table becomes its Latin text, every other 16-bit
    // character (Latin, digits, punctuation, surrogate halves) is copied.
    // Safe to call from several threads at once.
    static QString translit(const QString &text);
};
