#pragma once

// What uses one logic function of the module: the result of
// PdmSettings::analyzeFunctionUsage, made for one analysis and dropped
// after it.

#include <QList>
#include <QString>

#include <cstdint>

struct FunctionUsage
{
    explicit FunctionUsage(int keypadsCount = 4) : usedByKeypadButtons(keypadsCount) {}

    QList<uint32_t> usedByCounters;      // counters that read the function
    QList<uint32_t> usedByFunctions;     // global functions holding it as a child
    QList<uint32_t> usedByOutputs;       // outputs whose condition list holds it
    QList<uint32_t> usedByPwmOutputs;    // outputs whose active PWM steps hold it
    QList<uint32_t> usedByCanMessages;   // CAN ids of sent messages reading it
    QList<QList<uint32_t>> usedByKeypadButtons; // per keypad, distinct buttons
    bool usedByMasterShutdown = false;
    bool usedByMasterRetry = false;
    bool usedBySleep = false;
    QString kindText;

    bool isUsed() const
    {
        if (!usedByCounters.isEmpty() || !usedByFunctions.isEmpty() || !usedByOutputs.isEmpty()
            || !usedByPwmOutputs.isEmpty() || !usedByCanMessages.isEmpty())
            return true;
        for (int k = 0; k < usedByKeypadButtons.size() && k < 4; ++k) {
            if (!usedByKeypadButtons.at(k).isEmpty())
                return true;
        }
        return usedByMasterShutdown || usedByMasterRetry || usedBySleep;
    }
};
