// Writing into a caller's buffer: the same bytes as a string of its own, what the buffer held
// replaced (documents) or kept before the text (a writer), and a buffer that has grown reused
// without moving.
#include <gtest/gtest.h>

#include "core/json/document.hpp"
#include "core/model/project_writer.hpp"
#include "core/tests/project_fixtures.hpp"
#include "core/tests/writer_checks.hpp"

namespace sorvel::test {
namespace {

using json::TextWriter;

TEST(WriterBuffer, ProjectsWriteTheSameBytesIntoAReusedBuffer) {
    const model::Project projects[] = {starter_like(), rich(), model::Project{}};
    std::string buffer = "text from before, longer than some of the documents written after it";
    for (const model::Project& project : projects) {
        json::write_document(project, indented, buffer);
        EXPECT_EQ(buffer, model::write_project_pretty(project));
        json::write_document(project, compact, buffer);
        EXPECT_EQ(buffer, model::write_project_compact(project));
    }
}

TEST(WriterBuffer, AGrownBufferIsWrittenInPlace) {
    const model::Project project = rich();
    std::string buffer;
    json::write_document(project, indented, buffer);
    const std::string expected = buffer;
    const char* const data = buffer.data();
    const std::size_t capacity = buffer.capacity();
    for (int i = 0; i < 3; ++i) {
        json::write_document(project, compact, buffer);
        json::write_document(project, indented, buffer);
        EXPECT_EQ(buffer, expected);
        EXPECT_EQ(static_cast<const void*>(buffer.data()), static_cast<const void*>(data));
        EXPECT_EQ(buffer.capacity(), capacity);
    }
}

// A writer on a caller's string appends after its text, across many growths, and leaves the
// string holding exactly the text when it ends.
TEST(WriterBuffer, AWriterAppendsToTheCallersText) {
    std::string out = "prefix:";
    std::string expected = out + "[";
    {
        TextWriter w(compact, out);
        w.begin_array();
        for (int i = 0; i < 50000; ++i) {
            w.element();
            w.integer(i);
            expected += (i > 0 ? "," : "") + std::to_string(i);
        }
        w.end_array();
        expected += "]";
        EXPECT_EQ(w.text(), expected.substr(7));
    }
    EXPECT_EQ(out, expected);
    {
        TextWriter w(indented, out);
        w.begin_object();
        w.end_object();
        w.finish();
        EXPECT_EQ(out, expected + "{}");
    }
    EXPECT_EQ(out, expected + "{}");
}

}  // namespace
}  // namespace sorvel::test
