/*
 * Exercises Preferences as a typed key store kept in one JSON file: values set in memory reach the
 * disk on Save and are read back by a new instance on the same path. The tests work in fresh
 * folders and cover exact round trips, unreadable files, failed saves, unchanged values and the
 * shared instance. The last test forks a child that saves in a loop, kills it at random moments
 * and checks that the file is still whole. WriteGeneration and CheckedGeneration must agree on
 * keys and values, since one writes what the other expects.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "TestFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/DataDocument.hpp"
#include "engine/io/Preferences.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Recognises the copies by the .damaged- part of their names, so it depends on how Preferences
// names them. The order is whatever the directory gives; callers use just the count.
std::vector<fs::path> DamagedCopies(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path());
    return out;
}

// Puts an f before the index, so 0 gives f0 and 9 gives f9.
std::string FloatKey(size_t i) {
    std::string k = std::to_string(i);
    k.insert(k.begin(), 'f');
    return k;
}

}  // namespace

TEST(Preferences, ValuesSurviveASaveExactly) {
    // Nothing here creates sub, so the save has to make the missing folder itself.
    fs::path file = iotest::FreshFolder("prefs") / "sub" / Preferences::FileName;
    // Includes negative zero, the smallest normal and subnormal values, the largest finite one and
    // both infinities, for which JSON has no number form. 5.0f is whole, yet must come back as a
    // float and not as an int.
    const float floats[] = {0.1f, -0.0f, 1.0f / 3.0f, FLT_MIN, FLT_MAX,
                            FLT_TRUE_MIN, 123456792.0f, 5.0f, INFINITY, -INFINITY};
    {
        // This instance ends with the block, so what the later checks see can come only from the
        // file.
        Preferences p(file);
        EXPECT_EQ(p.size(), 0u);
        p.SetInt("coins", 120);
        p.SetInt("min", INT_MIN);
        p.SetInt("max", INT_MAX);
        for (size_t i = 0; i < std::size(floats); ++i) p.SetFloat(FloatKey(i), floats[i]);
        p.SetFloat("nan", NAN);
        p.SetString("states.sound", "");
        // Both the key and the value need JSON escaping, and the value also holds characters
        // outside ASCII.
        p.SetString("name \"with\" quotes\n", "line\nbreak \"q\" \\ \t é 猫");
        p.SetString("number", "42");
        // Set and deleted before the save, so the key must not turn up in the reopened file.
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        ASSERT_TRUE(p.Save());
    }
    std::string text = iotest::ReadFile(file);
    EXPECT_NE(text.find("\"coins\": 120"), std::string::npos) << text;  // readable by a person
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
    LogCapture log;
    Preferences p(file);
    EXPECT_EQ(log.Count(), 0) << log.Text();
    EXPECT_EQ(p.GetInt("coins"), 120);
    EXPECT_EQ(p.GetInt("min"), INT_MIN);
    EXPECT_EQ(p.GetInt("max"), INT_MAX);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float got = p.GetFloat(FloatKey(i));
        // Compares the bytes, because == would accept 0.0 in place of -0.0. NaN is checked apart
        // with isnan, as it is not equal to itself.
        EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << i << " " << got;
    }
    EXPECT_TRUE(std::isnan(p.GetFloat("nan")));
    EXPECT_TRUE(p.HasKey("states.sound"));
    EXPECT_EQ(p.GetString("states.sound", "x"), "");
    EXPECT_EQ(p.GetString("name \"with\" quotes\n"), "line\nbreak \"q\" \\ \t é 猫");
    EXPECT_FALSE(p.HasKey("gone"));
    // Types are kept apart: a key read as another type gives the fallback.
    EXPECT_EQ(p.GetInt("number", -1), -1);
    // Even the two number types are not converted into each other: coins is held as an int, so the
    // float read gives -1 and not 120.
    EXPECT_EQ(p.GetFloat("coins", -1), -1.0f);
    EXPECT_EQ(p.GetString("coins", "none"), "none");
    EXPECT_EQ(p.GetInt("absent", 7), 7);
}

TEST(Preferences, MissingFileIsEmptyAndDeleteAllClearsTheFile) {
    fs::path folder = iotest::FreshFolder("prefs");
    fs::path file = folder / Preferences::FileName;
    LogCapture log;
    Preferences p(file);
    EXPECT_EQ(p.size(), 0u);
    EXPECT_TRUE(p.setAside().empty());
    EXPECT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(file));  // nothing changed, nothing written
    p.SetInt("a", 1);
    p.SetString("b", "x");
    ASSERT_TRUE(p.Save());
    p.DeleteAll();
    ASSERT_TRUE(p.Save());
    // A second instance opens the same file, so a size of 0 shows that the deletion reached the
    // disk and not just p.
    EXPECT_EQ(Preferences(file).size(), 0u);
    EXPECT_EQ(log.Count(), 0) << log.Text();
    // The temporary name must be gone once a save has finished; the kill test takes the same name
    // as the sign of a save cut short.
    EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));
}

TEST(Preferences, ADamagedFileIsSetAsideReportedOnceAndNeverOverwritten) {
    // Each text must be refused as a whole, even where a part of it could be used. In the two
    // types case the key a is both an int and a float, and in the duplicate key case it is an int
    // twice. Version 2 is refused because the saves here write version 1.
    const std::pair<const char*, std::string> cases[] = {
        {"unparsable", "{not json at all"},
        {"truncated",
         "{\n  \"format\": \"leapline preferences\",\n  \"version\": 1,\n  \"ints\": {\n    "
         "\"coins\": 12"},
        {"empty", ""},
        {"wrong type",
         R"({"format": "leapline preferences", "version": 1, "ints": {"coins": "many"}})"},
        {"float as int",
         R"({"format": "leapline preferences", "version": 1, "ints": {"coins": 1.5}})"},
        {"two types",
         R"({"format": "leapline preferences", "version": 1, "ints": {"a": 1}, "floats": {"a": 1.0}})"},
        {"future version", R"({"format": "leapline preferences", "version": 2})"},
        {"not ours", R"({"version": 1})"},
        {"not a map", "[1, 2, 3]"},
        {"duplicate key",
         R"({"format": "leapline preferences", "version": 1, "ints": {"a": 1, "a": 2}})"},
    };
    for (auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        fs::path folder = iotest::FreshFolder("prefs");
        fs::path file = folder / Preferences::FileName;
        iotest::WriteFile(file, bytes);
        // Declared outside the block so that the copy can be compared again after p is gone.
        fs::path aside;
        {
            LogCapture log;
            Preferences p(file);
            EXPECT_EQ(p.size(), 0u);
            aside = p.setAside();
            ASSERT_FALSE(aside.empty());
            // With a count of 1, the same report must carry both the original path and the new
            // one.
            EXPECT_EQ(log.Count(), 1) << log.Text();
            EXPECT_TRUE(log.Contains(file.string())) << log.Text();
            EXPECT_TRUE(log.Contains(aside.string())) << log.Text();
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(iotest::ReadFile(aside), bytes);
            // The game goes on and saves; the damaged copy is left alone.
            p.SetInt("coins", 5);
            ASSERT_TRUE(p.Save());
            // The first save creates the file and this one replaces it, so both ways of saving are
            // shown to leave the copy alone.
            p.SetInt("coins", 6);
            ASSERT_TRUE(p.Save());
        }
        EXPECT_EQ(iotest::ReadFile(aside), bytes);
        EXPECT_EQ(DamagedCopies(folder).size(), 1u);
        LogCapture log;
        Preferences again(file);
        EXPECT_EQ(again.GetInt("coins"), 6);
        // Opening the rewritten file logs nothing, so the damage is reported once and not at each
        // start.
        EXPECT_EQ(log.Count(), 0) << log.Text();
    }
}

TEST(Preferences, AFailedSaveIsReportedOnceAndItsRecoveryOnce) {
    fs::path folder = iotest::FreshFolder("prefs");
    // A regular file stands where the parent folder would be, so nothing can be created below it
    // and the saves fail whatever rights the user has.
    iotest::WriteFile(folder / "blocker", "a file where the data folder should be");
    // Opened before the capture starts, so the count of 1 covers the saves only.
    Preferences p(folder / "blocker" / Preferences::FileName);
    LogCapture log;
    for (int i = 0; i < 5; ++i) {
        // The value changes on each pass, from 3 to 7, so each Save has something new to write.
        p.SetInt("coins", 3 + i);
        EXPECT_FALSE(p.Save());
    }
    EXPECT_EQ(log.Count(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("could not save preferences")) << log.Text();
    // A failed save does not undo the change in memory: the last value set, 3 + 4 = 7, is still
    // held.
    EXPECT_EQ(p.GetInt("coins"), 7);
    // The disk comes back: one line says so, and the kept values reach the file.
    fs::remove(folder / "blocker");
    fs::create_directories(folder / "blocker");
    EXPECT_TRUE(p.Save());
    EXPECT_TRUE(p.Save());
    // One failure line and one recovery line make 2; the second successful save must add nothing.
    EXPECT_EQ(log.Count(), 2) << log.Text();
    EXPECT_TRUE(log.Contains("works again")) << log.Text();
    EXPECT_EQ(Preferences(folder / "blocker" / Preferences::FileName).GetInt("coins"), 7);
}

// Setting what is already held is no change: nothing is written (the file, removed
// behind the game's back, stays away), while a real change is.
TEST(Preferences, OnlyRealChangesAreWritten) {
    fs::path folder = iotest::FreshFolder("prefs");
    fs::path file = folder / Preferences::FileName;
    Preferences p(file);
    p.SetInt("currentPipeline", 0);
    p.SetFloat("f", 0.5f);
    p.SetFloat("nan", std::nanf(""));
    p.SetString("s", "x");
    ASSERT_TRUE(p.Save());
    fs::remove(file);
    p.SetInt("currentPipeline", 0);
    p.SetFloat("f", 0.5f);
    // NaN is not equal to itself, so a plain comparison would take this for a change and write the
    // file again.
    p.SetFloat("nan", std::nanf(""));
    p.SetString("s", "x");
    p.DeleteKey("absent");
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(file)) << "an unchanged value was written again";
    // The lambdas have four different types, and std::function gives them one element type. They
    // share p, so each change builds on those before it.
    for (auto change : std::vector<std::function<void()>>{[&] { p.SetInt("currentPipeline", 1); },
                                                          [&] { p.SetFloat("f", -0.0f); },
                                                          [&] { p.SetString("t", ""); },
                                                          [&] { p.DeleteKey("s"); }}) {
        // With the file removed first, its presence afterwards shows that this change caused a
        // write. On the first pass it is already gone, which fs::remove accepts by returning
        // false.
        fs::remove(file);
        change();
        ASSERT_TRUE(p.Save());
        EXPECT_TRUE(fs::exists(file));
    }
}

TEST(Preferences, AFolderInPlaceOfTheFileIsSetAsideWithAPlainReason) {
    fs::path folder = iotest::FreshFolder("prefs");
    fs::path file = folder / Preferences::FileName;
    // Puts a directory at the very path of the file; it has to be moved away before a save can use
    // that name.
    fs::create_directories(file);
    LogCapture log;
    Preferences p(file);
    EXPECT_FALSE(p.setAside().empty());
    EXPECT_TRUE(log.Contains(file.string() + ": is a folder, not a file")) << log.Text();
    p.SetInt("coins", 1);
    EXPECT_TRUE(p.Save());
}

TEST(Preferences, SharedInstanceLivesInTheDataFolder) {
    fs::path folder = iotest::FreshFolder("data");
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv. Later, old only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    EXPECT_EQ(Preferences::DefaultDataFolder(), folder / "leapline");
    // The check above is an EXPECT, so this restoring runs even when it fails. A variable that was
    // absent is removed again instead of being left set.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    Preferences::SetDataFolder(folder / "override");
    Preferences::Shared().SetInt("level", 4);
    ASSERT_TRUE(Preferences::Shared().Save());
    EXPECT_TRUE(fs::exists(folder / "override" / Preferences::FileName));
    Preferences::SetDataFolder(folder / "override");  // reopens from disk
    EXPECT_EQ(Preferences::Shared().GetInt("level"), 4);
    // The shared instance outlives this test, so it is pointed back at the default folder for
    // whatever runs next in the process.
    Preferences::SetDataFolder(Preferences::DefaultDataFolder());
}

// A child process sets every value to a generation number and saves as fast as it can;
// the parent kills it at random moments. After each kill the file must parse strictly and
// hold one generation throughout: the last one the child reported saved, or the next.
namespace {

// Writer and checker both loop to this count, so a generation holds 16 ints, 16 floats and 16
// strings besides its own number.
constexpr int kValues = 16;

// Derives each value from g alone, so one number tells what the whole file must hold. For g = 40
// the ints are 40, the floats 40.25, and the strings three x characters followed by 40, since 40 %
// 37 is 3. This changes memory only; the caller saves.
void WriteGeneration(Preferences& p, int g) {
    p.SetInt("generation", g);
    for (int i = 0; i < kValues; ++i) {
        p.SetInt("int." + std::to_string(i), g);
        p.SetFloat("float." + std::to_string(i), static_cast<float>(g) + 0.25f);
        // Lengths change with the generation, so a torn or short file cannot pass.
        p.SetString("string." + std::to_string(i),
                    std::string(static_cast<size_t>(g % 37), 'x') + std::to_string(g));
    }
}

// Parses the file strictly and returns its generation, failing the test on any flaw.
int CheckedGeneration(const fs::path& file) {
    std::string text = iotest::ReadFile(file);
    // If the parse throws, GoogleTest reports the uncaught exception as a failure of the calling
    // test.
    DataDocument doc = DataDocument::FromJsonText(text, file.string());
    const DataNode& r = doc.root();
    int g = r["ints"].Get<int>("generation");
    for (int i = 0; i < kValues; ++i) {
        std::string k = std::to_string(i);
        EXPECT_EQ(r["ints"].Get<int>("int." + k), g);
        EXPECT_EQ(r["floats"].Get<float>("float." + k), static_cast<float>(g) + 0.25f);
        EXPECT_EQ(r["strings"].Get<std::string>("string." + k),
                  std::string(static_cast<size_t>(g % 37), 'x') + std::to_string(g));
    }
    return g;
}

}  // namespace

TEST(Preferences, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    fs::path folder = iotest::FreshFolder("kill");
    fs::path file = folder / Preferences::FileName;
    {
        // Puts generation 0 on disk before the first fork, so there is a whole file to check even
        // if a child dies before its first save.
        Preferences p(file);
        WriteGeneration(p, 0);
        ASSERT_TRUE(p.Save());
    }
    // The fixed seed repeats the raw random numbers on each run, while the moment a kill lands
    // still varies with timing.
    std::mt19937 rng(20240611u);
    int onDisk = 0;
    double saveMicros = 300;  // measured below; kills land within about one save
    int kills = 0, advanced = 0, midWrite = 0;
    for (; kills < 1000; ++kills) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child leaves only through _exit or the kill, so it never returns into GoogleTest or
        // runs the parent's exit handlers. Codes 3, 4 and 5 mean a file set aside, a failed save
        // and a failed report.
        if (pid == 0) {
            close(pipefd[0]);
            Preferences p(file);
            if (!p.setAside().empty()) _exit(3);
            int g = p.GetInt("generation", -1);
            for (;;) {
                // Goes on from the generation found in the file: if that is 12, the first save
                // here writes 13.
                WriteGeneration(p, ++g);
                if (!p.Save()) _exit(4);
                // Sent only after Save returned true, so a reported generation must be on disk. A
                // kill between the two leaves the file one ahead of the report.
                if (write(pipefd[1], &g, sizeof g) != sizeof g) _exit(5);
            }
        }
        // The parent must close its own write end, or the draining loop after the kill would wait
        // for ever instead of reaching end of file.
        close(pipefd[1]);
        int lastReported = onDisk;
        // Let it finish 0-2 saves first, then kill somewhere inside the following ones.
        int waitSaves = static_cast<int>(rng() % 3);
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < waitSaves; ++i) {
            int g;
            ASSERT_EQ(read(pipefd[0], &g, sizeof g), static_cast<ssize_t>(sizeof g));
            lastReported = g;
        }
        if (waitSaves == 2) {
            double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count() /
                2;
            // A moving average: an estimate of 300 and a new measurement of 400 give 0.8 * 300 +
            // 0.2 * 400 = 320.
            saveMicros = 0.8 * saveMicros + 0.2 * us;
        }
        // An estimate of 300 gives a delay between 0 and 600 microseconds.
        std::uniform_real_distribution<double> delay(0.0, 2.0 * saveMicros);
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that left through _exit was not ended by a signal, so its exit code shows up in
        // this status.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;
        // Reports already in the pipe outlive the child, so they are drained to find the last one
        // it sent, not just the last one waited for.
        int g;
        while (read(pipefd[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) lastReported = g;
        close(pipefd[0]);

        if (fs::exists(folder / "preferences.json.tmp")) ++midWrite;  // killed inside a save
        int found = CheckedGeneration(file);
        // CheckedGeneration records mismatches without stopping, so this ends the loop at the
        // first bad file.
        ASSERT_FALSE(::testing::Test::HasFailure()) << "damaged file after kill " << kills;
        // After a report of 12 the file may hold 12, or 13 if the kill came once the new file was
        // in place but before its report. A lower number would mean a lost save.
        ASSERT_TRUE(found == lastReported || found == lastReported + 1)
            << "kill " << kills << ": file has generation " << found << ", child reported "
            << lastReported;
        if (found != onDisk) ++advanced;
        onDisk = found;
    }
    EXPECT_TRUE(DamagedCopies(folder).empty());
    // At least a third of the kills must land inside a save, or the test proves little.
    EXPECT_GE(midWrite * 3, kills) << midWrite << " of " << kills << " kills fell inside a save";
    // Reported, not asserted: how often a kill fell after the rename of a new version.
    RecordProperty("kills", kills);
    RecordProperty("advanced", advanced);
    RecordProperty("midWrite", midWrite);
    std::printf(
        "%d kills: %d inside a save, %d after a newer version was in place; about %.0f us per "
        "save\n",
        kills, midWrite, advanced, saveMicros);
}
