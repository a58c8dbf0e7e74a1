#include "calc/parser.h"

#include <cmath>

#include "core/number_text.h"
#include "core/shell_values.h"
#include "platform/services.h"
#include "resources/calc_dialog.h"

namespace kavrel::calc {
namespace {

// The characters that are delimiter tokens of their own.
bool isOperator(char c) {
    switch (c) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '^':
        case '=':
        case '(':
        case ')':
            return true;
        default:
            return false;
    }
}

// White space is skipped before a token; only space, tab and carriage return also end one.
bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The slot of the variable a letter names: A and a are slot 0, Z and z slot 25.
std::size_t slotOf(char letter) {
    return static_cast<std::size_t>(letter >= 'a' ? letter - 'a' : letter - 'A');
}

}  // namespace

int lowWord(double value) {
    if (!std::isfinite(value))
        return 0;
    // fmod is exact, so the low 16 bits of the integer part survive in any magnitude.
    int low = static_cast<int>(std::fmod(std::trunc(value), 65536.0));
    if (low < 0)
        low += 65536;
    return low >= 32768 ? low - 65536 : low;
}

parser::parser() = default;

double parser::eval_exp(const char* text) {
    double result = 0;
    read_pos = text ? text : "";
    depth = 0;
    given_up = false;
    get_token();
    if (cur_token.empty()) {
        serror(2);
        return 0;
    }
    eval_exp1(result);
    if (given_up)
        return 0;
    // A character that starts no token stops the tokenizer without a token; it is left
    // over all the same.
    if (!cur_token.empty() || *read_pos != '\0')
        serror(0);
    return result;
}

void parser::eval_exp1(double& result) {
    if (token_kind == kVariable) {
        std::string name = cur_token;
        std::uint8_t kind = token_kind;
        std::size_t slot = slotOf(name.front());
        get_token();
        if (first() == '=') {
            get_token();
            eval_exp2(result);
            var_table[slot] = result;
            return;
        }
        putback();
        cur_token = std::move(name);
        token_kind = kind;
    }
    eval_exp2(result);
}

void parser::eval_exp2(double& result) {
    eval_exp3(result);
    for (char op = first(); op == '+' || op == '-'; op = first()) {
        get_token();
        double operand = 0;
        eval_exp3(operand);
        result = op == '+' ? result + operand : result - operand;
    }
}

void parser::eval_exp3(double& result) {
    eval_exp4(result);
    for (char op = first(); op == '*' || op == '/' || op == '%'; op = first()) {
        get_token();
        double operand = 0;
        eval_exp4(operand);
        if (op == '*') {
            result = result * operand;
        } else if (op == '/') {
            if (operand == 0) {
                serror(3);
                result = 0;
            } else {
                result = result / operand;
            }
        } else {
            int divisor = lowWord(operand);
            if (divisor == 0) {
                serror(3);
                result = 0;
            } else {
                // In int the 16-bit remainder of -32768 by -1 is plainly 0.
                result = static_cast<double>(lowWord(result) % divisor);
            }
        }
    }
}

void parser::eval_exp4(double& result) {
    eval_exp5(result);
    if (first() != '^')
        return;
    get_token();
    double exponent = 0;
    if (depth >= kMaxDepth) {
        tooDeep();
        return;
    }
    ++depth;
    eval_exp4(exponent);
    --depth;
    if (exponent == 0) {
        result = 1;
        return;
    }
    const double base = result;
    for (int k = lowWord(exponent); k > 1; --k)
        result = result * base;
}

void parser::eval_exp5(double& result) {
    char sign = '\0';
    if ((token_kind == kDelimiter && first() == '+') || first() == '-') {
        sign = first();
        get_token();
    }
    eval_exp6(result);
    if (sign == '-')
        result = -result;
}

void parser::eval_exp6(double& result) {
    if (token_kind == kDelimiter && first() == '(') {
        if (depth >= kMaxDepth) {
            tooDeep();
            return;
        }
        get_token();
        ++depth;
        eval_exp2(result);
        --depth;
        if (first() != ')')
            serror(1);
        get_token();
        return;
    }
    atom(result);
}

void parser::atom(double& result) {
    switch (token_kind) {
        case kVariable:
            result = find_var(cur_token);
            get_token();
            return;
        case kNumber:
            result = core::atof(cur_token);
            get_token();
            return;
        default:
            serror(0);
            result = 0;
            return;
    }
}

void parser::get_token() {
    token_kind = kNone;
    cur_token.clear();
    if (*read_pos == '\0')
        return;
    while (isWhite(*read_pos))
        ++read_pos;
    char c = *read_pos;
    if (c == '\0')
        return;
    if (isOperator(c)) {
        cur_token.assign(1, c);
        token_kind = kDelimiter;
        ++read_pos;
        return;
    }
    if (!isLetter(c) && !isDigit(c))
        return;
    const char* start = read_pos;
    while (!isdelim(*read_pos))
        ++read_pos;
    cur_token.assign(start, read_pos);
    token_kind = isLetter(c) ? kVariable : kNumber;
}

void parser::putback() {
    read_pos -= cur_token.size();
}

int parser::isdelim(char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || isOperator(c) ? 1 : 0;
}

double parser::find_var(const std::string& name) const {
    char initial = name.empty() ? '\0' : name.front();
    return isLetter(initial) ? var_table[slotOf(initial)] : 0;
}

void parser::tooDeep() {
    serror(0);
    given_up = true;
    // No token is left: every open level ends at once, without a message of its own.
    read_pos += std::char_traits<char>::length(read_pos);
    cur_token.clear();
    token_kind = kNone;
}

void parser::serror(int code) {
    if (given_up)
        return;
    static constexpr const char* kMessages[] = {kSyntaxErrorText, kUnbalancedText,
                                                kNoExpressionText, kDivisionByZeroText};
    platform::beep();
    // The box belongs to the window in use: the calculator while it is open.
    platform::Window* owner = core::hCalcBox ? core::hCalcBox : core::hwnd;
    platform::messageBox(owner, core::format("%s", kMessages[code]), kExpressionErrorCaption,
                         platform::Icon::Exclamation);
    // The person goes on where they typed: the calculator's display, while it is open.
    if (!owner)
        return;
    platform::focusWindow(*owner);
    if (owner == core::hCalcBox)
        owner->setFocus(resources::calcbox::kDisplay);
}

}  // namespace kavrel::calc
