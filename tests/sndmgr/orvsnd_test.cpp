// The command-line client, run as a separate process against the registered module.
#include "component.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// status stays -1 when the command could not be started or the child did not exit normally.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps a word in single quotes for the shell and writes each embedded quote as '\'' (close,
// escaped quote, reopen). For example, it's becomes 'it'\''s'.
std::string quoted(const std::string& word)
{
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Orvsnd : public ComponentTest {
protected:
    Outcome run(const std::vector<std::string>& args)
    {
        std::string command = quoted(ORVSND_PROGRAM);
        for (const std::string& a : args)
            command += " " + quoted(a);
        // Standard error is sent to a file because popen reads only standard output.
        command += " 2>" + quoted((dir / "stderr.txt").string());
        Outcome r;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return r;
        char buffer[256];
        // fgets keeps the newlines, so out holds the printed lines exactly as written.
        while (std::fgets(buffer, sizeof buffer, pipe))
            r.out += buffer;
        const int raw = pclose(pipe);
        // pclose returns the wait status; a child ended by a signal gives -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // The file is read after pclose, when the child has finished writing it.
        std::ifstream err(dir / "stderr.txt");
        std::stringstream text;
        text << err.rdbuf();
        r.err = text.str();
        return r;
    }
};

TEST_F(Orvsnd, PlaysAWaveToTheEndThroughTheDiskDriver)
{
    const std::filesystem::path heard = dir / "heard.raw";
    testmedia::useDiskAudio(heard);
    testmedia::writeWave(dir / "tone.wav", 3000, 0.5);

    Outcome r = run({"play-wave", (dir / "tone.wav").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "PlayWaveFile: True\n");
    // It waited for the whole half second before ending, and that is what was heard.
    testmedia::DiskOutput output(heard);
    // 44100 × 4 / 2 = 88200 bytes, which is half a second at 44100 frames a second and four bytes
    // a frame.
    EXPECT_GE(output.size(), 44100u * 4 / 2);
    // The peak over everything written equals the amplitude the wave was written with, 3000.
    EXPECT_EQ(output.peak(0, output.size()), 3000);
}

TEST_F(Orvsnd, SecondsCutsAPlayShort)
{
    const std::filesystem::path heard = dir / "heard.raw";
    testmedia::useDiskAudio(heard);
    testmedia::writeMidi(dir / "organ.mid", 600);

    // --seconds 0.3 ends the play of a longer file. The test checks the result line, status 0 and
    // that the organ was heard.
    Outcome r = run({"--seconds", "0.3", "play-midi", (dir / "organ.mid").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "PlayMidiFile: True\n");
    testmedia::DiskOutput output(heard);
    EXPECT_GT(output.peak(0, output.size()), 100);
}

TEST_F(Orvsnd, CanBeInterruptedWhilePlaying)
{
    testmedia::useDiskAudio(dir / "heard.raw");
    testmedia::writeMidi(dir / "organ.mid", 600);
    const std::string file = (dir / "organ.mid").string();

    // A pipe and fork are used instead of run() because SIGINT must be sent while the child is
    // still playing.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's standard output becomes the pipe's write end. Both original descriptors are
        // closed, so that redirected output is the only writer the child holds.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // A caller that ignored SIGINT would hand that on; this one wants it delivered.
        signal(SIGINT, SIG_DFL);
        execl(ORVSND_PROGRAM, "orvsnd", "--seconds", "20", "play-midi", file.c_str(), static_cast<char*>(nullptr));
        // This line is reached only if execl fails; _exit leaves the forked copy's atexit handlers
        // and buffers untouched.
        _exit(127);
    }
    // The parent closes its write end so that read returns 0, instead of waiting, if the child
    // exits without writing.
    close(out[1]);
    // The result line comes once the file plays.
    char line[64] = {};
    // One read is enough for the short result line. sizeof line - 1 keeps a terminating zero for
    // EXPECT_STREQ.
    const ssize_t got = read(out[0], line, sizeof line - 1);
    close(out[0]);
    EXPECT_GT(got, 0);
    EXPECT_STREQ(line, "PlayMidiFile: True\n");

    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Ended by the signal, not after waiting out the twenty seconds.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
}

TEST_F(Orvsnd, AnswersWithoutASoundCard)
{
    testmedia::useNoAudio();
    testmedia::writeWave(dir / "tone.wav", 3000, 0.5);

    Outcome card = run({"is-sound-card"});
    EXPECT_EQ(card.status, 0) << card.err;
    EXPECT_EQ(card.out, "IsSoundCard: False\n");

    Outcome play = run({"play-wave", (dir / "tone.wav").string()});
    // A play that fails exits with status 1. Command-line and registration errors use 2, as the
    // next test shows.
    EXPECT_EQ(play.status, 1);
    EXPECT_EQ(play.out, "PlayWaveFile: False\n");

    Outcome stop = run({"stop-all"});
    EXPECT_EQ(stop.status, 0) << stop.err;
    EXPECT_EQ(stop.out, "StopAll: done\n");
}

TEST_F(Orvsnd, SaysWhatIsWrong)
{
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no command given"},
        {{"play-wave"}, "play-wave needs a file name"},
        {{"stop-all", "x"}, "stop-all takes no file name"},
        {{"rewind"}, "unknown command rewind"},
        {{"--seconds", "soon", "play-wave", "x.wav"}, "--seconds needs a number"},
    };
    // Every wrong command line must exit with 2 and put both its own message and the usage text on
    // standard error.
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }

    // popen's shell inherits this process's environment, so the client reads a registry in which
    // the module is not registered.
    setenv("BREVALON_REGISTRY", (dir / "empty.reg").c_str(), 1);
    Outcome r = run({"is-sound-card"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not registered"), std::string::npos) << r.err;
}

} // namespace
