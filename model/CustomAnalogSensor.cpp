/*
 * Moves one custom sensor calibration between its fixed byte record and a QObject that pages edit.
 * Loading replaces the members directly and signals once at the end; the setters signal when a
 * value differs. The table may take any shape while it is edited, and saving brings it back to the
 * record's fixed set of points.
 */
#include "CustomAnalogSensor.h"

#include "BinaryFields.h"
#include "ModelSupport.h"

namespace {

// The points run to the record's end: 48 + 32 * 8 = 304, which is customAnalogRecord::Size.
constexpr int pointsOffset = 48;
constexpr int pointSize = 8;

// Point count, then each point's length and floats in order; a NaN never
// equals anything. (QList's own == takes two lists sharing their data as
// equal without looking, which would hide a NaN written back unchanged.)
bool sameTable(const QList<QList<float>> &a, const QList<QList<float>> &b)
{
    if (a.size() != b.size())
        return false;
    for (int k = 0; k < a.size(); ++k) {
        const QList<float> &p = a.at(k);
        const QList<float> &q = b.at(k);
        // Equal lengths make the q.at(j) below a valid access for every j of p.
        if (p.size() != q.size())
            return false;
        for (int j = 0; j < p.size(); ++j) {
            if (model::differs(p.at(j), q.at(j)))
                return false;
        }
    }
    return true;
}

} // namespace

// Starts with the full set of zero points, so a page can index the table before a load.
TheCustomAnalogSensor::TheCustomAnalogSensor(QObject *parent)
    : QObject(parent)
    , m_analogTable(customAnalogRecord::PointCount, QList<float>{0.0f, 0.0f})
{
}

void TheCustomAnalogSensor::loadFromStruct(const char *record)
{
    m_name = bin::readCharField(record, customAnalogRecord::NameSize);
    m_sensorType = bin::get<uint8_t>(record, 32);
    // The template argument is spelled out because the constant is an int and qMax needs both
    // types equal. A stored 1 becomes 2, and a later save writes that 2 back.
    m_tableSize = qMax<uint8_t>(bin::get<uint8_t>(record, 33), customAnalogRecord::MinimumTableSize);
    m_rangeTolerance = bin::get<uint16_t>(record, 34);
    m_linearA = bin::get<float>(record, 40);
    m_linearB = bin::get<float>(record, 44);
    m_analogTable.clear();
    m_analogTable.reserve(customAnalogRecord::PointCount);
    for (int k = 0; k < customAnalogRecord::PointCount; ++k) {
        // Point 1 has its value at 56 and its input at 60; point 31 ends at byte 303.
        const int offset = pointsOffset + k * pointSize;
        m_analogTable.append({bin::get<float>(record, offset), bin::get<float>(record, offset + 4)});
    }
    emit dataChanged();
}

void TheCustomAnalogSensor::saveToStruct(char *record) const
{
    bin::copyToCharField(record, customAnalogRecord::NameSize, m_name);
    bin::put<uint8_t>(record, 32, m_sensorType);
    bin::put<uint8_t>(record, 33, m_tableSize);
    bin::put<uint16_t>(record, 34, m_rangeTolerance);
    bin::put<float>(record, 40, m_linearA);
    bin::put<float>(record, 44, m_linearB);
    for (int k = 0; k < customAnalogRecord::PointCount; ++k) {
        // An empty list stands in for a missing point, so both size checks below yield 0.0.
        const QList<float> point = k < m_analogTable.size() ? m_analogTable.at(k) : QList<float>();
        const int offset = pointsOffset + k * pointSize;
        bin::put<float>(record, offset, point.size() > 0 ? point.at(0) : 0.0f);
        bin::put<float>(record, offset + 4, point.size() > 1 ? point.at(1) : 0.0f);
    }
}

void TheCustomAnalogSensor::setName(const QString &value)
{
    if (model::assignName(m_name, value, customAnalogRecord::NameSize))
        emit dataChanged();
}

void TheCustomAnalogSensor::setSensorType(uint8_t value)
{
    if (model::assign(m_sensorType, value))
        emit dataChanged();
}

void TheCustomAnalogSensor::setTableSize(uint8_t value)
{
    if (model::assign(m_tableSize, value))
        emit dataChanged();
}

void TheCustomAnalogSensor::setRangeTolerance(uint16_t value)
{
    if (model::assign(m_rangeTolerance, value))
        emit dataChanged();
}

void TheCustomAnalogSensor::setLinearA(float value)
{
    if (model::assign(m_linearA, value))
        emit dataChanged();
}

void TheCustomAnalogSensor::setLinearB(float value)
{
    if (model::assign(m_linearB, value))
        emit dataChanged();
}

void TheCustomAnalogSensor::setAnalogTable(const QList<QList<float>> &value)
{
    if (sameTable(m_analogTable, value))
        return;
    // Stored as given, whatever its length.
    m_analogTable = value;
    emit dataChanged();
}
