#pragma once
// Fixture files of the sample zone and small helpers shared by the model tests.
#include "lumora/dataop/Gather.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

inline std::string ReadModelFixture(const std::string& name)
{
    std::ifstream in(std::string(CORVANE_TEST_DATA) + "/model/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::pair<std::string, int>> GatherItems(const CGather& gather)
{
    return {gather.Items.begin(), gather.Items.end()};
}

// The application log written to a file of its own for one test.
class LogCapture {
public:
    LogCapture()
        : m_path(std::filesystem::temp_directory_path() / ("corvane-grid-log-" + std::to_string(::getpid())))
    {
        CAppLogFile::GetInstance()->SetPath(Utf8ToWide(m_path.string()));
    }
    ~LogCapture()
    {
        CAppLogFile::GetInstance()->SetPath(L"");
        std::filesystem::remove(m_path);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string Text() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_path;
};
