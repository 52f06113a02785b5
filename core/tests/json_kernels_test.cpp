// The JSON kernels against byte-by-byte statements of what they find, in whichever form the build
// compiles (SSE2/AVX2, or plain C++ with SORVEL_PLAIN_READER): every byte value at every lane.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/json/kernels.hpp"
#include "testing/documents/read_support.hpp"
#include "testing/documents/test_types.hpp"

namespace sorvel::json {
namespace {

// Runs the reader's block-wise kernels against slow predicates that decide one byte at a time.
// `special` and `blank` state which bytes stop a run, `with_byte_at` plants one byte in an
// otherwise uniform buffer, and the tests derive the expected mask, index or verdict from these.
// The last test goes through the whole reader and checks the error a control byte causes.
bool special(unsigned char c, bool stop_at_high) {
    return c < 0x20 || c == '"' || c == '\\' || (stop_at_high && c >= 0x80);
}

// Other control bytes, such as 0x0b, are not blank and end a run.
bool blank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// 64 bytes of `fill` with `byte` at `at`.
std::string with_byte_at(char fill, std::size_t at, char byte) {
    std::string text(64, fill);
    // `at` must stay below 64, or the write falls outside the text.
    text[at] = byte;
    return text;
}

TEST(JsonKernels, MasksMarkEveryByteValueAtEveryLane) {
    for (int value = 0; value < 256; ++value) {
        const auto c = static_cast<char>(value);
        const auto u = static_cast<unsigned char>(value);
        for (std::size_t lane = 0; lane < 32; ++lane) {
            const std::string text = with_byte_at('a', lane, c);
            // Bit n of a mask stands for byte n: a quote at lane 5 must give 1 << 5 = 32 and no
            // other bit, because the filling 'a' is not special.
            const std::uint32_t bit = std::uint32_t{1} << lane;
            if (lane < 16) {
                EXPECT_EQ(kernels::special_mask16<true>(text.data()), special(u, true) ? bit : 0u)
                    << value << " at " << lane;
                EXPECT_EQ(kernels::special_mask16<false>(text.data()), special(u, false) ? bit : 0u)
                    << value << " at " << lane;
            }
            const std::string spaces = with_byte_at(' ', lane, c);
            // The filling matches here, so a planted byte clears its bit: an 'a' at lane 3 gives
            // ~8.
            EXPECT_EQ(kernels::space_mask32(spaces.data()), c == ' ' ? ~0u : ~bit)
                << value << " at " << lane;
            // The two buffers can differ at this lane alone, and agree throughout when c is 'b'.
            const std::string other = with_byte_at('a', lane, 'b');
            EXPECT_EQ(kernels::equal_mask32(text.data(), other.data()), c == 'b' ? ~0u : ~bit)
                << value << " at " << lane;
        }
    }
}

TEST(JsonKernels, RunsEndAtTheFirstByteThatStopsThem) {
    for (int value = 0; value < 256; ++value) {
        const auto c = static_cast<char>(value);
        const auto u = static_cast<unsigned char>(value);
        for (std::size_t at = 0; at < 64; ++at) {
            const std::string text = with_byte_at('a', at, c);
            // Starting at 3 leaves a stop at 0, 1 or 2 behind the start, so the run must then
            // reach 64.
            for (const std::size_t from : {std::size_t{0}, std::size_t{3}}) {
                const std::size_t expected_high = from <= at && special(u, true) ? at : 64;
                const std::size_t expected_low = from <= at && special(u, false) ? at : 64;
                EXPECT_EQ(kernels::plain_run_end<true>(text.data(), from, text.size()),
                          expected_high)
                    << value << " at " << at;
                EXPECT_EQ(kernels::plain_run_end<false>(text.data(), from, text.size()),
                          expected_low)
                    << value << " at " << at;
            }
            const std::string blanks = with_byte_at('\n', at, c);
            EXPECT_EQ(kernels::blank_run_end(blanks.data(), 0, blanks.size()), blank(c) ? 64 : at)
                << value << " at " << at;
        }
    }
}

TEST(JsonKernels, CopyIfPlainCopiesEveryLengthAndFindsEveryStop) {
    for (std::size_t size = 0; size <= 40; ++size) {
        // The round with `at` equal to `size` plants nothing and copies a text of 'a' alone.
        for (std::size_t at = 0; at <= size; ++at) {
            for (const char byte : {'x', '"', '\\', '\x1F', '\x80'}) {
                std::string from(size, 'a');
                if (at < size) from[at] = byte;
                std::string to(size + 8, '#');
                // Bytes of 0x80 and above do not stop this copy, so '\x80' counts as plain just as
                // 'x' does.
                const bool plain = at == size || !special(static_cast<unsigned char>(byte), false);
                EXPECT_EQ(kernels::copy_if_plain(from.data(), size, to.data()), plain)
                    << size << " " << at << " " << int(byte);
                if (plain) {
                    EXPECT_EQ(to.substr(0, size), from) << size << " " << at;
                }
                // The eight '#' must survive whatever the verdict; a store of a whole block past
                // `size` would overwrite them.
                EXPECT_EQ(to.substr(size), std::string(8, '#')) << size << " " << at;
            }
        }
    }
}

// A control byte is no whitespace, also where the whitespace after it is long enough for the
// widest kernel to look at it.
TEST(JsonKernels, ControlByteBeforeLongWhitespaceIsRefused) {
    for (const std::size_t spaces : {std::size_t{0}, std::size_t{40}}) {
        const std::string text = "{\x01" + std::string(spaces, ' ') + "\"u8\": 1}";
        EXPECT_EQ(test::error_of<test::Kinds>(text), "key must be a string at line 1 column 2")
            << spaces;
    }
}

}  // namespace
}  // namespace sorvel::json
