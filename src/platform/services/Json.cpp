#include "platform/services/Json.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>

namespace json_detail {

namespace {

const nlohmann::json& Node(const void* node) {
    return *static_cast<const nlohmann::json*>(node);
}

bool Expected(const char* expected, Value value, std::string& problem) {
    problem = std::string("expected ") + expected + ", got " + value.TypeName();
    return false;
}

bool OutOfRange(const char* expected, const nlohmann::json& node, std::string& problem) {
    problem = std::string("expected ") + expected + ", got number " + node.dump() + " (out of range)";
    return false;
}

// Drops nlohmann's "[json.exception.parse_error.101] " prefix: the rest reads well. The
// message quotes the bytes last read, which may be binary or broken UTF-8: masked for logs.
std::string ErrorText(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) c = '?';
    }
    return text;
}

} // namespace

bool Value::IsObject() const { return Node(node_).is_object(); }
bool Value::IsArray() const { return Node(node_).is_array(); }

Value Value::Member(const char* key) const {
    const nlohmann::json& node = Node(node_);
    const auto it = node.find(key);
    return Value(it == node.end() ? nullptr : &*it);
}

std::size_t Value::Size() const { return Node(node_).size(); }
Value Value::At(std::size_t index) const { return Value(&Node(node_)[index]); }

const char* Value::TypeName() const {
    switch (Node(node_).type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "number";
    case nlohmann::json::value_t::string: return "string";
    case nlohmann::json::value_t::array: return "array";
    case nlohmann::json::value_t::object: return "object";
    case nlohmann::json::value_t::binary: return "binary";
    case nlohmann::json::value_t::discarded: return "nothing";
    }
    return "unknown";
}

bool ReadScalar(Value value, bool& out, std::string& problem) {
    const auto* b = Node(value.Raw()).get_ptr<const nlohmann::json::boolean_t*>();
    if (!b) return Expected("a boolean", value, problem);
    out = *b;
    return true;
}

bool ReadScalar(Value value, int& out, std::string& problem) {
    const nlohmann::json& node = Node(value.Raw());
    if (node.is_number_unsigned()) {
        const auto n = node.get<nlohmann::json::number_unsigned_t>();
        if (n > static_cast<nlohmann::json::number_unsigned_t>(INT_MAX)) return OutOfRange("an integer", node, problem);
        out = static_cast<int>(n);
        return true;
    }
    if (node.is_number_integer()) {
        const auto n = node.get<nlohmann::json::number_integer_t>();
        if (n < INT_MIN || n > INT_MAX) return OutOfRange("an integer", node, problem);
        out = static_cast<int>(n);
        return true;
    }
    if (node.is_number_float()) {
        problem = "expected an integer, got number " + node.dump();
        return false;
    }
    return Expected("an integer", value, problem);
}

bool ReadScalar(Value value, double& out, std::string& problem) {
    const nlohmann::json& node = Node(value.Raw());
    if (!node.is_number()) return Expected("a number", value, problem);
    const double number = node.get<double>();
    if (!std::isfinite(number)) return OutOfRange("a number", node, problem);
    out = number;
    return true;
}

bool ReadScalar(Value value, float& out, std::string& problem) {
    double number = 0.0;
    if (!ReadScalar(value, number, problem)) return false;
    if (std::fabs(number) > FLT_MAX) return OutOfRange("a number", Node(value.Raw()), problem);
    out = static_cast<float>(number);
    return true;
}

bool ReadScalar(Value value, std::string& out, std::string& problem) {
    const auto* s = Node(value.Raw()).get_ptr<const nlohmann::json::string_t*>();
    if (!s) return Expected("a string", value, problem);
    out = *s;
    return true;
}

bool Fail(const std::string& path, const std::string& problem, std::string& error) {
    error = "field '" + path + "': " + problem;
    return false;
}

bool Mismatch(const std::string& path, const char* expected, Value value, std::string& error) {
    std::string problem;
    Expected(expected, value, problem);
    return Fail(path, problem, error);
}

JsonReadResult ParseAndRead(const std::string& text, RootReader reader, void* record) {
    JsonReadResult result;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result.error = "not JSON: the document is empty";
        return result;
    }
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object()) {
            result.error = std::string("the document is not a JSON object, got ") + Value(&root).TypeName();
            return result;
        }
        result.ok = reader(Value(&root), record, result.error);
    } catch (const nlohmann::json::exception& e) {
        result.ok = false;
        result.error = "not JSON: " + ErrorText(e.what());
    } catch (const std::exception& e) {
        result.ok = false;
        result.error = std::string("JSON read failed: ") + e.what();
    }
    return result;
}

} // namespace json_detail
