#pragma once
// Json: fills a plain record from one JSON object, field by field, by key.
//
//   JsonField       one field of a record: its key and its member pointer
//   JsonRecord      a type that lists its fields in `static constexpr auto JsonFields()`
//   ReadJson        parses a document into a record; reports failure, never throws
//
// A record declares its fields once, inside the struct (a static member function body
// sees the complete class, so the member pointers are fine there):
//
//   struct GameData {
//       std::string title;
//       std::vector<std::string> tags;
//       static constexpr auto JsonFields() {
//           return std::tuple{JsonField{"title", &GameData::title}, JsonField{"tags", &GameData::tags}};
//       }
//   };
//
// Field types: bool, int, float, double, std::string, a JsonRecord, and std::vector of
// any of these. A key absent from the document keeps the field's value; a key the record
// lacks is ignored; a JSON array replaces the vector's contents, each element starting
// from its type's defaults. An integer is fine for a float or double field; nothing else
// converts (no numbers for bools, no fractions for ints, no null for anything).

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

template <class Record, class Member>
struct JsonField {
    const char* key;          // the JSON object key
    Member Record::*member;   // where its value goes
};
template <class Record, class Member>
JsonField(const char*, Member Record::*) -> JsonField<Record, Member>;

template <class T>
concept JsonRecord = requires { T::JsonFields(); };

struct JsonReadResult {
    bool ok = false;   // true when the record was filled
    std::string error; // why not, naming the key path: "field 'buttons[1].url': expected a string, got number"
};

// Reads `text` into `record`. On failure the record is left exactly as it was.
template <JsonRecord T>
[[nodiscard]] JsonReadResult ReadJson(const std::string& text, T& record);

// ---------------------------------------------------------------------------------------
// Implementation. The parser lives in Json.cpp, so this header stays light.

namespace json_detail {

// A view of one value in a parsed document; false when a key was absent.
class Value {
public:
    explicit Value(const void* node) : node_(node) {}
    explicit operator bool() const { return node_ != nullptr; }

    [[nodiscard]] bool IsObject() const;
    [[nodiscard]] bool IsArray() const;
    [[nodiscard]] Value Member(const char* key) const; // of an object; false when absent
    [[nodiscard]] std::size_t Size() const;            // of an array
    [[nodiscard]] Value At(std::size_t index) const;   // of an array
    [[nodiscard]] const char* TypeName() const;        // "null", "boolean", "number", ...
    [[nodiscard]] const void* Raw() const { return node_; }

private:
    const void* node_;
};

// Scalar reads: set `out`, or leave it and describe the mismatch in `problem`.
bool ReadScalar(Value value, bool& out, std::string& problem);
bool ReadScalar(Value value, int& out, std::string& problem);
bool ReadScalar(Value value, float& out, std::string& problem);
bool ReadScalar(Value value, double& out, std::string& problem);
bool ReadScalar(Value value, std::string& out, std::string& problem);

bool Fail(const std::string& path, const std::string& problem, std::string& error);
bool Mismatch(const std::string& path, const char* expected, Value value, std::string& error);

using RootReader = bool (*)(Value root, void* record, std::string& error);
// Parses `text`, checks that its root is an object, and hands it to `reader`.
JsonReadResult ParseAndRead(const std::string& text, RootReader reader, void* record);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
constexpr bool kIsScalar = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                           std::is_same_v<T, double> || std::is_same_v<T, std::string>;

template <class T>
bool ReadValue(Value value, T& out, std::string& path, std::string& error);

template <class T, class Field>
bool ReadField(Value object, T& record, const Field& field, std::string& path, std::string& error) {
    const Value member = object.Member(field.key);
    if (!member) return true;
    const std::size_t mark = path.size();
    if (!path.empty()) path += '.';
    path += field.key;
    const bool ok = ReadValue(member, record.*field.member, path, error);
    path.resize(mark);
    return ok;
}

template <class T>
bool ReadValue(Value value, T& out, std::string& path, std::string& error) {
    if constexpr (JsonRecord<T>) {
        if (!value.IsObject()) return Mismatch(path, "an object", value, error);
        return std::apply(
            [&](const auto&... field) { return (ReadField(value, out, field, path, error) && ...); },
            T::JsonFields());
    } else if constexpr (IsVector<T>::value) {
        if (!value.IsArray()) return Mismatch(path, "an array", value, error);
        T items;
        items.reserve(value.Size());
        const std::size_t mark = path.size();
        for (std::size_t i = 0; i < value.Size(); ++i) {
            typename T::value_type item{};
            path += '[' + std::to_string(i) + ']';
            const bool ok = ReadValue(value.At(i), item, path, error);
            path.resize(mark);
            if (!ok) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        static_assert(kIsScalar<T>, "a JSON field is bool, int, float, double, std::string, a JsonRecord or a "
                                    "std::vector of those");
        std::string problem;
        return ReadScalar(value, out, problem) || Fail(path, problem, error);
    }
}

} // namespace json_detail

template <JsonRecord T>
JsonReadResult ReadJson(const std::string& text, T& record) {
    T copy = record;
    auto reader = [](json_detail::Value root, void* target, std::string& error) {
        std::string path;
        return json_detail::ReadValue(root, *static_cast<T*>(target), path, error);
    };
    JsonReadResult result = json_detail::ParseAndRead(text, reader, &copy);
    if (result.ok) record = std::move(copy);
    return result;
}
