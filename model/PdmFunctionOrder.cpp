// The module's list of global functions and counters: its order, deletion,
// counter numbering, the analysis of who uses a function, and the clean-up
// of the 200 slots when the image is written.

#include "PdmSettings.h"

#include "OkiroEnums.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {

// The enumerators passed here are bit positions, not masks. The shift works on an unsigned 1, so
// positions 0 to 31 are valid; position 3 gives 8.
constexpr uint32_t bit(int n)
{
    return 1u << n;
}

constexpr uint32_t GlobalBit = bit(oKiroEnums::FunctionIsGlobal);
constexpr uint32_t CounterBit = bit(oKiroEnums::FunctionIsCounter);
constexpr uint32_t InternalBit = bit(oKiroEnums::FunctionIsInternal);
constexpr uint32_t OutputPwmBit = bit(oKiroEnums::OutputPwmModeActive);
// These three masks are kept in a byte like the config bits they test, so their positions must lie
// below 8: a higher one would be cut to 0 and the test would then fail for good.
constexpr uint8_t MasterShutdownEnabledBit = bit(oKiroEnums::PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled);
constexpr uint8_t MasterRetryEnabledBit = bit(oKiroEnums::PdmOtherSettingsConfigBits_isMasterRetryFunctionIdEnabled);
constexpr uint8_t SleepEnabledBit = bit(oKiroEnums::PdmOtherSettingsConfigBits_isPdmSleepFunctionIdEnabled);
constexpr uint GlobalFunctionChannel = oKiroEnums::ChannelType_GlobalFunction;
constexpr uint GlobalCounterChannel = oKiroEnums::ChannelType_GlobalCounter;
constexpr int CounterOverrideSlots = 4;
// Bits of the 16-bit masks that mark PWM steps and keypad indicators in use.
constexpr int MaskBits = 16;

// The three kind bits are independent, so a slot may carry more than one. Callers settle the
// precedence by the order in which they ask.
bool isGlobal(const PdmFunctionSettings *f)
{
    return f->configBits() & GlobalBit;
}

bool isCounter(const PdmFunctionSettings *f)
{
    return f->configBits() & CounterBit;
}

bool isInternal(const PdmFunctionSettings *f)
{
    return f->configBits() & InternalBit;
}

// Callers pass list positions, which may run past the mask, so a position outside 0 to 15 counts
// as not set instead of shifting too far. With mask 0x0005, positions 0 and 2 are in use and
// position 1 is not.
bool maskHas(uint16_t mask, int k)
{
    return k >= 0 && k < MaskBits && ((mask >> k) & 1u);
}

// True when one of the first n entries of `children` is `id`; false when
// the list holds fewer than n entries. A count above the 16 child slots
// (a damaged or foreign image) covers the 16 that exist.
bool firstChildrenHold(const QList<uint8_t> &children, int n, int id)
{
    // Entries past the count are leftovers and must not match: with children 5, 9, 7 and n = 2, id
    // 9 is found and id 7 is not. A count of 0 searches an empty range and gives false.
    n = std::min(n, ObjectWithChildFunctions::ChildSlots);
    if (children.size() < n)
        return false;
    return std::find(children.cbegin(), children.cbegin() + n, uint8_t(id)) != children.cbegin() + n;
}

// Whether counter `c` reads global function `id` through its increment,
// decrement or override inputs.
bool counterReads(const PdmFunctionSettings *c, int id)
{
    if (c->inChannelType() == GlobalFunctionChannel && c->inChannel() == uint(id))
        return true;
    if (c->additionalInChannelType() == GlobalFunctionChannel && c->additionalInChannel() == uint(id))
        return true;
    // In a counter slot functionsOrder() does not hold child functions but the channels of the
    // override inputs, paired by position with the types list. A channel number means a global
    // function only where the type beside it says so, hence the double test.
    const QList<uint8_t> types = c->currentStateOveride_InChannelType();
    const QList<uint8_t> channels = c->functionsOrder();
    for (int k = 0; k < CounterOverrideSlots && k < types.size() && k < channels.size(); ++k) {
        if (types.at(k) == GlobalFunctionChannel && channels.at(k) == id)
            return true;
    }
    return false;
}

// One usage result can gather the users of several internal functions in turn, so the same button
// may come up more than once.
void appendOnce(QList<uint32_t> &list, uint32_t value)
{
    if (!list.contains(value))
        list.append(value);
}

// Writes a field of a function slot the way the clean-up does: without
// the slot's settingsChanged().
template<typename Setter>
void setQuietly(PdmFunctionSettings *f, Setter setter, uint value)
{
    // The blocker silences the slot until the end of this call and then restores its earlier
    // state. Since listeners hear nothing, a caller that wants the change flag up has to raise it
    // itself.
    const QSignalBlocker blocker(f);
    (f->*setter)(value);
}

} // namespace

void PdmSettings::raiseFunctionsHasChanges()
{
    setFunctionsHasChanges(true);
}

// Rebuilds the cached order of global functions and counters from the slots and returns it in list
// order. This is more than a getter: when the stored list indexes are not a plain 0 to n-1 run, it
// rewrites them in the slots and marks the functions as changed.
QList<QVariantMap> PdmSettings::getGlobalFuncListOrder()
{
    m_globalFuncListOrder.clear();
    for (int j = 0; j < m_functions.size(); ++j) {
        const PdmFunctionSettings *f = m_functions.at(j);
        if (isGlobal(f) || isCounter(f))
            m_globalFuncListOrder.append({uint8_t(j), uint8_t(f->listIndex())});
    }
    // Equal list indexes keep slot order.
    std::stable_sort(m_globalFuncListOrder.begin(), m_globalFuncListOrder.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });

    const int n = int(m_globalFuncListOrder.size());
    // The pairs are sorted, so starting at 0, having no equal neighbours and staying below n
    // together prove that the indexes are exactly 0 to n-1. Indexes 0, 1, 1 fail on the repeat,
    // and 0, 2, 3 fail because 3 is not below 3. An empty list passes.
    bool consistent = n == 0 || m_globalFuncListOrder.first().second == 0;
    for (int p = 1; consistent && p < n; ++p) {
        const uint8_t index = m_globalFuncListOrder.at(p).second;
        consistent = index != m_globalFuncListOrder.at(p - 1).second && index < n;
    }
    // The repair keeps the sorted order and closes gaps and ties: 0, 2, 2, 5 becomes 0, 1, 2, 3,
    // the lower slot of the tied pair coming first. The cached pair and the slot are updated
    // together so that they agree.
    if (!consistent) {
        for (int p = 0; p < n; ++p) {
            m_globalFuncListOrder[p].second = uint8_t(p);
            setQuietly(m_functions.at(m_globalFuncListOrder.at(p).first), &PdmFunctionSettings::setListIndex, uint(p));
        }
        raiseFunctionsHasChanges();
    }

    QList<QVariantMap> result;
    result.reserve(n);
    for (const auto &pair : std::as_const(m_globalFuncListOrder))
        result.append(QVariantMap{{QStringLiteral("funcId"), int(pair.first)},
                                  {QStringLiteral("listIndex"), int(pair.second)}});
    return result;
}

// Relies on the order cached by the last getGlobalFuncListOrder() call, which is not rebuilt here.
// If the id is not in that cache no other entry moves, and a gap left behind is closed by the next
// getGlobalFuncListOrder().
void PdmSettings::deleteGlobFunction(uint8_t func_id)
{
    if (!isValidFunctionId(func_id))
        return;
    PdmFunctionSettings *deleted = m_functions.at(func_id);
    // Has to be read before reset(), because afterwards the slot need no longer show what it was.
    const bool wasCounter = isCounter(deleted);
    deleted->reset();

    // The entries listed after the deleted one move up one place.
    const auto first = std::find_if(m_globalFuncListOrder.cbegin(), m_globalFuncListOrder.cend(),
                                    [func_id](const auto &pair) { return pair.first == func_id; });
    // With slots 7, 3, 12 listed at 0, 1, 2, deleting slot 3 moves slot 12 from 2 to 1 and leaves
    // slot 7 alone. The range starts at the deleted entry itself, and the test for an index above
    // 0 keeps a slot already at 0 from going below it.
    for (auto it = first; it != m_globalFuncListOrder.cend(); ++it) {
        if (!isValidFunctionId(it->first))
            continue;
        PdmFunctionSettings *f = m_functions.at(it->first);
        if (f->listIndex() > 0)
            setQuietly(f, &PdmFunctionSettings::setListIndex, f->listIndex() - 1);
    }

    if (wasCounter)
        reindexCounters();
    raiseFunctionsHasChanges();
}

// Numbers the counters in slot order and returns how many got a number. The number is kept in
// additionalConstValueToCompareWith. With counters in slots 4, 9 and 20 numbered 0, 1, 2, removing
// slot 9 turns slot 20 into number 1. Counters beyond CountersCount are not reached and keep what
// they had.
uint8_t PdmSettings::reindexCounters()
{
    uint number = 0;
    for (int i = 0; i < m_functions.size() && number < uint(CountersCount); ++i) {
        PdmFunctionSettings *f = m_functions.at(i);
        if (!isCounter(f))
            continue;
        // Writing only on a difference means that a numbering already in order does not mark the
        // functions as changed.
        if (f->additionalConstValueToCompareWith() != number) {
            raiseFunctionsHasChanges();
            setQuietly(f, &PdmFunctionSettings::setAdditionalConstValueToCompareWith, number);
        }
        ++number;
    }
    return uint8_t(number);
}

FunctionUsage PdmSettings::analyzeFunctionUsage(int id) const
{
    // The result gets one button list per keypad, because the collectors index it by keypad
    // number.
    FunctionUsage usage(int(m_keypads.size()));
    if (!isValidFunctionId(id))
        return usage;
    const PdmFunctionSettings *f = m_functions.at(id);
    if (isGlobal(f))
        usage.kindText += QStringLiteral("Глобальная функция");
    if (isCounter(f))
        usage.kindText += QStringLiteral("Счетчик");
    // The internal bit wins over the other two when choosing the search. A slot with no kind bit
    // is searched like an internal function, but its kindText stays empty.
    if (isInternal(f)) {
        usage.kindText += QStringLiteral("Встроенная функция");
        collectInternalFunctionUsers(id, usage);
    } else if (isGlobal(f) || isCounter(f)) {
        collectGlobalFunctionUsers(id, usage);
    } else {
        collectInternalFunctionUsers(id, usage);
    }
    return usage;
}

// Finds the direct readers of a global function or counter and, through internal functions, what
// those drive. If global function 12 feeds internal function 40 and output 3 holds 40, the usage
// of 12 names output 3 and not 40; an internal reader that drives nothing adds nothing. The search
// goes one step deep, so functions that refer to each other cannot make it loop.
void PdmSettings::collectGlobalFunctionUsers(int id, FunctionUsage &usage) const
{
    if (!isValidFunctionId(id))
        return;
    const PdmFunctionSettings *f = m_functions.at(id);
    // A slot with both bits is looked up as a counter, and so under the counter channel type.
    const bool counter = isCounter(f);
    if (!counter && !isGlobal(f))
        return;
    // The channel type under which other items read this function.
    const uint channel = counter ? GlobalCounterChannel : GlobalFunctionChannel;

    for (int i = 0; i < m_functions.size(); ++i) {
        if (i == id)
            continue;
        const PdmFunctionSettings *other = m_functions.at(i);
        // Counters are searched only for global functions, since counterReads() knows no other
        // channel type.
        if (!counter && isCounter(other) && counterReads(other, id))
            usage.usedByCounters.append(uint32_t(i));
        // What an internal function reading this one drives counts as a
        // user of this one.
        if (isInternal(other) && other->inChannelType() == channel && other->inChannel() == uint(id))
            collectInternalFunctionUsers(i, usage);
    }

    // A disabled message does not count as a user. An enabled one is noted once by its CAN id,
    // however many of its items read the function.
    for (const UserOutCanMessage *message : m_customCan->canOutMessages()) {
        if (!message->isMessageEnabled())
            continue;
        const QList<UserOutCanMessageData *> items = message->userData();
        const bool reads = std::any_of(items.cbegin(), items.cend(), [&](const UserOutCanMessageData *item) {
            return item->inChannelType() == channel && item->inChannel() == id;
        });
        if (reads)
            usage.usedByCanMessages.append(message->canId());
    }
}

// Adds to the usage without clearing it, because collectGlobalFunctionUsers() calls it once for
// each internal reader it finds.
void PdmSettings::collectInternalFunctionUsers(int id, FunctionUsage &usage) const
{
    if (!isValidFunctionId(id))
        return;

    for (int j = 0; j < m_outputs.size(); ++j) {
        const PdmOutputSettings *output = m_outputs.at(j);
        // The PWM steps count even when the condition list cannot be read.
        if (firstChildrenHold(output->functionsOrder(), output->functionsCount(), id))
            usage.usedByOutputs.append(uint32_t(j));
        if (output->configBits() & OutputPwmBit) {
            const QList<uint8_t> steps = output->pwmFunctionsOrder();
            for (int k = 0; k < steps.size(); ++k) {
                // Step k counts only while bit k of the active mask is set, so an id left in a
                // switched-off step is ignored. The break keeps an output with several matching
                // steps to one entry per call.
                if (maskHas(output->pwmFunctionsActiveBits(), k) && steps.at(k) == id) {
                    usage.usedByPwmOutputs.append(uint32_t(j));
                    break;
                }
            }
        }
    }

    for (int i = 0; i < m_functions.size(); ++i) {
        const PdmFunctionSettings *f = m_functions.at(i);
        const int n = int(f->functionsCount());
        // The global test matters because a counter's functionsOrder() holds override channels,
        // which could match the id by chance.
        if (isGlobal(f) && n > 0 && firstChildrenHold(f->functionsOrder(), n, id))
            usage.usedByFunctions.append(uint32_t(i));
    }

    for (int j = 0; j < m_keypads.size() && j < usage.usedByKeypadButtons.size(); ++j) {
        const PdmKeypadConfig *keypad = m_keypads.at(j);
        const QList<uint8_t> red = keypad->ledRedFunction();
        const QList<uint8_t> green = keypad->ledGreenFunction();
        const QList<uint8_t> blue = keypad->ledBlueFunction();
        // The colour lists start out filled with 0, which is also the number of the first slot, so
        // a matching entry proves nothing until the mask bit for that button is set.
        const auto lights = [&](const QList<uint8_t> &list, uint16_t mask, int k) {
            return k < list.size() && list.at(k) == id && maskHas(mask, k);
        };
        // For id 7, a red entry of 7 at position 2 with red mask 0x0004 records button 2. A button
        // lit by the same function in two colours is still recorded once.
        for (int k = 0; k < red.size(); ++k) {
            if (lights(red, keypad->redFunctionsActiveBits(), k) || lights(green, keypad->greenFunctionsActiveBits(), k)
                || lights(blue, keypad->blueFunctionsActiveBits(), k))
                appendOnce(usage.usedByKeypadButtons[j], uint32_t(k));
        }
    }

    // The stored ids keep a value even while their feature is off, so each counts only together
    // with its enable bit.
    const uint8_t config = m_other->pdmOtherSettingConfigBits();
    if ((config & MasterShutdownEnabledBit) && m_other->masterShutdownFunctionId() == id)
        usage.usedByMasterShutdown = true;
    if ((config & MasterRetryEnabledBit) && m_other->masterRetryFunctionId() == id)
        usage.usedByMasterRetry = true;
    if ((config & SleepEnabledBit) && m_other->pdmSleepFunctionId() == id)
        usage.usedBySleep = true;
}

// Turns the usage into a readable list, one user per line. An empty string means that nothing uses
// the function or that the id names no slot.
QString PdmSettings::getFuncUsageInfo(uint func_id)
{
    // Ids come from the user interface: one that names no slot has no users.
    if (func_id >= uint(m_functions.size()))
        return QString();
    const FunctionUsage usage = analyzeFunctionUsage(int(func_id));
    if (!usage.isUsed())
        return QString();

    QString text = QStringLiteral("%1 используется в настройках:\n").arg(usage.kindText);
    // Both name helpers check the index and give an empty name for one outside the list, so the
    // line still appears.
    const auto outputName = [this](uint32_t j) {
        return j < uint32_t(m_outputs.size()) ? m_outputs.at(int(j))->outputName() : QString();
    };
    const auto functionName = [this](uint32_t i) {
        return i < uint32_t(m_functions.size()) ? m_functions.at(int(i))->functionName() : QString();
    };
    for (uint32_t j : usage.usedByOutputs)
        text += QStringLiteral("ВЫХОД - '%1', \n").arg(outputName(j));
    for (uint32_t j : usage.usedByPwmOutputs)
        text += QStringLiteral("ВЫХОД - '%1 (PWM)', \n").arg(outputName(j));
    for (uint32_t i : usage.usedByFunctions)
        text += QStringLiteral("Функция - '%1', \n").arg(functionName(i));
    for (uint32_t i : usage.usedByCounters)
        text += QStringLiteral("Счетчик - '%1', \n").arg(functionName(i));
    // Keypads and buttons are shown counting from 1: keypad 0, button 2 reads as #1 and #3.
    for (int j = 0; j < usage.usedByKeypadButtons.size() && j < m_keypads.size(); ++j) {
        const QStringList names = m_keypads.at(j)->buttonsNames();
        for (uint32_t b : usage.usedByKeypadButtons.at(j)) {
            const QString name = b < uint32_t(names.size()) ? names.at(int(b)) : QString();
            // The name goes in last, so a percent marker typed into a button name is not taken for
            // a placeholder of the numbers.
            text += QStringLiteral("Индикация, Кейпад #%1 - Кнопка #%2 '%3', \n").arg(j + 1).arg(b + 1).arg(name);
        }
    }
    if (usage.usedByMasterShutdown)
        text += QStringLiteral("Функция - 'Размыкатель', \n");
    if (usage.usedByMasterRetry)
        text += QStringLiteral("Функция - 'Сброс ошибок', \n");
    if (usage.usedBySleep)
        text += QStringLiteral("Функция - 'Переход в сон', \n");
    // The id appears in decimal and hexadecimal, 256 as 256(0x100).
    for (uint32_t canId : usage.usedByCanMessages)
        text += QStringLiteral("CAN передача, id пакета - '%1(0x%2)', \n").arg(canId).arg(canId, 0, 16);

    // Each user line ends in this separator, and only the last one is cut off.
    const QString lineEnd = QStringLiteral(", \n");
    if (text.endsWith(lineEnd))
        text.chop(lineEnd.size());
    return text;
}

// Cleans the slots in the model itself and then writes them, so saving can change what the user
// interface shows. The list must hold at least FunctionsCount entries.
void PdmSettings::saveFunctionsToStruct(char *image)
{
    uint counterNumber = 0;
    for (int i = 0; i < FunctionsCount; ++i) {
        PdmFunctionSettings *f = m_functions.at(i);
        const uint32_t c = f->configBits();
        // Resetting an unused slot before the write keeps leftovers in its other fields from
        // reaching the image.
        if (c == 0) {
            f->reset();
        } else if (c & GlobalBit) {
            // kept as it stands, even when nothing uses it
        } else if (c & CounterBit) {
            // Only the module's counter table can be addressed: the first
            // 32 counters are numbered in slot order, a further one keeps
            // its number when that lies inside the table and takes the
            // table's last entry otherwise.
            if (counterNumber < uint(CountersCount)) {
                setQuietly(f, &PdmFunctionSettings::setAdditionalConstValueToCompareWith, counterNumber);
                ++counterNumber;
            } else if (f->additionalConstValueToCompareWith() >= uint(CountersCount)) {
                // With 34 counters the first 32 become 0 to 31; a 33rd numbered 5 keeps 5, and a
                // 34th numbered 40 becomes 31.
                setQuietly(f, &PdmFunctionSettings::setAdditionalConstValueToCompareWith, uint(CountersCount - 1));
            }
        } else if (c & InternalBit) {
            // An internal function survives only with an input and a user. Its possible users are
            // outputs, global functions, keypads and the other settings, none of which this pass
            // resets, so the result does not depend on slot order. The cheap input test comes
            // first and spares the full search.
            if (f->inChannelType() == 0 || !analyzeFunctionUsage(i).isUsed())
                f->reset();
        } else {
            f->reset();
        }
        // Runs for reset slots too, so that a deleted function is overwritten in the image.
        f->saveToStruct(image + FunctionsOffset + i * PdmFunctionSettings::RecordSize);
    }
    // Counted after the loop because the resets above can lower the number.
    m_activePdmFunctions = uint(countActiveFunctions());
    emit pdmActiveFunctionsCountUpdated();
}
