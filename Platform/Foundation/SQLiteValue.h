#pragma once
// A value bound to a `?` parameter of a statement. One rule for every
// statement of the app: a number binds as an integer, or as a real when it
// holds a floating-point value; a text as text; a date as its seconds since
// 1970 as a real; a null as NULL. Values are only ever bound, never written
// into SQL text.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Json.h"

class SQLiteValue {
public:
    enum class Type { Null, Integer, Real, Text, Date, Blob };

    SQLiteValue() = default;
    SQLiteValue(std::nullptr_t) {}
    // Integral types (bool and unsigned included) bind as integers; an
    // unsigned value above the signed range keeps its 64 bits.
    template <std::integral Number>
    SQLiteValue(Number number) : storage_(static_cast<int64_t>(number)) {}
    template <std::floating_point Number>
    SQLiteValue(Number number) : storage_(static_cast<double>(number)) {}
    // A null pointer binds as NULL.
    SQLiteValue(const char* text);
    SQLiteValue(std::string text) : storage_(std::move(text)) {}
    template <class T>
    SQLiteValue(const std::optional<T>& value) {
        if (value) *this = SQLiteValue(*value);
    }

    static SQLiteValue date(double secondsSince1970);
    static SQLiteValue blob(std::vector<uint8_t> bytes);
    // JSON numbers follow the number rule (integer unless stored as a
    // floating-point value), booleans bind as 0/1, strings as text, null as
    // NULL; arrays and objects bind as their JSON text.
    static SQLiteValue fromJson(const Json& json);

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Each accessor answers 0 or empty when the type differs; a date answers
    // its seconds through real().
    int64_t integer() const;
    double real() const;
    const std::string& text() const;
    const std::vector<uint8_t>& bytes() const;

    bool operator==(const SQLiteValue& other) const = default;

private:
    struct Date {
        double seconds = 0;
        bool operator==(const Date&) const = default;
    };
    // The order of the alternatives follows Type.
    std::variant<std::monostate, int64_t, double, std::string, Date, std::vector<uint8_t>> storage_;
};

using SQLiteValues = std::vector<SQLiteValue>;
