#include <platform/text.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr int outputLimit = 1024; // bytes, the terminator included

// The destination, cut at the limit: whatever does not fit is dropped.
class Output {
  public:
    explicit Output(LPSTR buffer) : buffer(buffer) {}
    void put(char c) {
        if (length < outputLimit - 1) buffer[length++] = c;
    }
    void put(std::string_view text) {
        for (char c : text)
            put(c);
    }
    void repeat(char c, int count) {
        for (; count > 0; --count)
            put(c);
    }
    int finish() {
        buffer[length] = '\0';
        return length;
    }

  private:
    LPSTR buffer;
    int length = 0;
};

struct Field {
    bool alignLeft = false;
    bool padWithZeros = false;
    int width = 0;
    char conversion = '\0';
};

// Reads the flags, width, 'l' and conversion letter after a '%'; returns what follows.
const char* readField(const char* p, Field& field) {
    for (;; ++p) {
        if (*p == '-') {
            field.alignLeft = true;
        } else if (*p == '0') {
            field.padWithZeros = true;
        } else {
            break;
        }
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
        field.width = std::min(field.width * 10 + (*p - '0'), outputLimit);
    }
    if (*p == 'l') ++p;
    field.conversion = *p;
    return *p == '\0' ? p : p + 1;
}

// Zeros for padding go between the sign and the digits, and only into numbers aligned right.
void writeField(Output& out, const Field& field, std::string_view sign, std::string_view body,
                bool numeric) {
    int padding = field.width - static_cast<int>(sign.size() + body.size());
    if (field.alignLeft) {
        out.put(sign);
        out.put(body);
        out.repeat(' ', padding);
    } else if (numeric && field.padWithZeros) {
        out.put(sign);
        out.repeat('0', padding);
        out.put(body);
    } else {
        out.repeat(' ', padding);
        out.put(sign);
        out.put(body);
    }
}

void writeNumber(Output& out, const Field& field, bool negative, DWORD magnitude, unsigned base,
                 bool capitals) {
    const char* digitSet = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[12];
    char* end = digits + sizeof digits;
    char* start = end;
    do {
        *--start = digitSet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    writeField(out, field, negative ? "-" : "", std::string_view(start, end - start), true);
}

void writeConversion(Output& out, const Field& field, va_list& arguments) {
    switch (field.conversion) {
    case 'd':
    case 'i': {
        int value = va_arg(arguments, int);
        DWORD magnitude = static_cast<DWORD>(value);
        writeNumber(out, field, value < 0, value < 0 ? 0u - magnitude : magnitude, 10, false);
        break;
    }
    case 'u':
        writeNumber(out, field, false, va_arg(arguments, unsigned), 10, false);
        break;
    case 'x':
    case 'X':
        writeNumber(out, field, false, va_arg(arguments, unsigned), 16, field.conversion == 'X');
        break;
    case 'c': {
        char c = static_cast<char>(va_arg(arguments, int));
        writeField(out, field, "", std::string_view(&c, 1), false);
        break;
    }
    case 's': {
        const char* text = va_arg(arguments, const char*);
        writeField(out, field, "", text == nullptr ? "(null)" : text, false);
        break;
    }
    case '\0':
        break; // a '%' at the very end
    default:
        out.put(field.conversion); // "%%" and any letter we do not know
        break;
    }
}

} // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments) {
    if (buffer == nullptr) return 0;
    Output out(buffer);
    if (format == nullptr) return out.finish();
    // A parameter of type va_list may be an adjusted array; a local copy can be referred to.
    va_list remaining;
    va_copy(remaining, arguments);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        Field field;
        p = readField(p + 1, field);
        writeConversion(out, field, remaining);
    }
    va_end(remaining);
    return out.finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}
