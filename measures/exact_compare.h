// Exact comparisons of small sums and products of doubles, without big numbers: what the
// cycle tests' certificates ask of every near-tight arc. Finite values only.
#pragma once

#include <cmath>
#include <cstdint>

namespace kavrel::measures::cycles {

// Whether a * b >= c * d, for positive finite doubles, exactly: each product as the
// 106-bit product of the mantissas and the sum of the exponents.
inline bool productAtLeast(double a, double b, double c, double d) {
    using Wide = unsigned __int128;
    auto split = [](double x, std::uint64_t& mantissa, int& exponent) {
        const double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [1/2, 1)
        mantissa = static_cast<std::uint64_t>(std::ldexp(m, 53));
        exponent -= 53;
    };
    auto bits = [](Wide x) {  // x > 0
        const auto high = static_cast<std::uint64_t>(x >> 64);
        return high != 0 ? 128 - __builtin_clzll(high)
                         : 64 - __builtin_clzll(static_cast<std::uint64_t>(x));
    };
    std::uint64_t ma, mb, mc, md;
    int ea, eb, ec, ed;
    split(a, ma, ea);
    split(b, mb, eb);
    split(c, mc, ec);
    split(d, md, ed);
    Wide left = static_cast<Wide>(ma) * mb, right = static_cast<Wide>(mc) * md;
    int leftExponent = ea + eb, rightExponent = ec + ed;
    const int leftTop = bits(left) + leftExponent, rightTop = bits(right) + rightExponent;
    if (leftTop != rightTop)
        return leftTop > rightTop;
    // The same leading place: align the lower exponent's to the other (fits: at most 106
    // bits either way).
    if (leftExponent > rightExponent)
        left <<= leftExponent - rightExponent;
    else
        right <<= rightExponent - leftExponent;
    return left >= right;
}

// Whether a + b - c - d >= 0 exactly: the sum as a nonoverlapping expansion (Shewchuk's
// grow-expansion by error-free sums), whose sign is its largest component's.
inline bool sumAtLeastZero(double a, double b, double c, double d) {
    double expansion[4];
    int size = 0;
    for (double x : {a, b, -c, -d}) {
        double q = x;
        int kept = 0;
        for (int k = 0; k < size; ++k) {
            const double h = expansion[k];
            const double s = q + h;
            const double bv = s - q;
            const double error = (q - (s - bv)) + (h - bv);
            q = s;
            if (error != 0)
                expansion[kept++] = error;
        }
        expansion[kept++] = q;
        size = kept;
    }
    for (int k = size; k-- > 0;)
        if (expansion[k] != 0)
            return expansion[k] > 0;
    return true;
}

}  // namespace kavrel::measures::cycles
