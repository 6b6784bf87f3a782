#pragma once

// A calibration of the user's own for an analog input: a name, a conversion
// type and the line coefficients or table points. The program only stores
// and edits these; the dash applies them.
//
// Record (304 bytes, little-endian): name 0..31, type 32, points in use 33,
// range tolerance 34, reserved 36..39, line a 40 and b 44 (float), then 32
// points of (value, input) floats from 48. Loader and writer take a pointer
// to the first byte of the record; in the dash image record i starts at
// customAnalogRecord::OffsetInImage + i * customAnalogRecord::Size.

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace customAnalogRecord {
constexpr int Size = 304;
constexpr int Count = 32;             // records in the dash image
constexpr int OffsetInImage = 6860;   // first record in the dash image
constexpr int NameSize = 32;          // the name's field at 0
constexpr int PointCount = 32;        // points every record holds
constexpr int MinimumTableSize = 2;   // a stored 0 or 1 loads as this
} // namespace customAnalogRecord

class TheCustomAnalogSensor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(uint8_t sensorType READ sensorType WRITE setSensorType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t tableSize READ tableSize WRITE setTableSize NOTIFY dataChanged)
    Q_PROPERTY(uint16_t rangeTolerance READ rangeTolerance WRITE setRangeTolerance NOTIFY dataChanged)
    Q_PROPERTY(float linearA READ linearA WRITE setLinearA NOTIFY dataChanged)
    Q_PROPERTY(float linearB READ linearB WRITE setLinearB NOTIFY dataChanged)
    Q_PROPERTY(QList<QList<float>> analogTable READ analogTable WRITE setAnalogTable NOTIFY dataChanged)

public:
    // The bytes of UTF-8 the record keeps of a name: its field but the NUL
    // that ends it. The pages' name fields take no more.
    enum Limits { NameBytes = customAnalogRecord::NameSize - 1 };
    Q_ENUM(Limits)

    explicit TheCustomAnalogSensor(QObject *parent = nullptr);

    // Fills every field from `record` and notifies once. A points-in-use
    // count below two loads as two; there is no upper bound.
    void loadFromStruct(const char *record);
    // Writes every field into `record` in place; bytes 36..39 keep what the
    // image held. Always writes all 32 points: points missing from the table,
    // or entries missing from a point, are written as 0.0 and anything past
    // them is ignored.
    void saveToStruct(char *record) const;

    QString name() const { return m_name; }
    void setName(const QString &value);
    uint8_t sensorType() const { return m_sensorType; }
    void setSensorType(uint8_t value);
    uint8_t tableSize() const { return m_tableSize; }
    void setTableSize(uint8_t value);
    uint16_t rangeTolerance() const { return m_rangeTolerance; }
    void setRangeTolerance(uint16_t value);
    float linearA() const { return m_linearA; }
    void setLinearA(float value);
    float linearB() const { return m_linearB; }
    void setLinearB(float value);
    // Each point is (value, input). Compared point by point and float by
    // float; a NaN never equals anything, so writing one always notifies.
    QList<QList<float>> analogTable() const { return m_analogTable; }
    void setAnalogTable(const QList<QList<float>> &value);

signals:
    void dataChanged();

private:
    QString m_name;
    uint8_t m_sensorType = 0;
    uint8_t m_tableSize = 0;
    uint16_t m_rangeTolerance = 0;
    float m_linearA = 0.0f;
    float m_linearB = 0.0f;
    QList<QList<float>> m_analogTable;
};
