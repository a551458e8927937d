/*
 * Formats the game state as text, one record per line. A Record writes its kind when built, each
 * value after one space, and the newline when destroyed, so a chained temporary writes a whole
 * line. AppendTraceHeader writes the run's fixed values once. AppendTraceSnapshot writes the heard
 * events and the globals, then every listed ship, laser and particle, then the ships reached only
 * through pointers, and closes with the counts.
 */
#include "harness/trace.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string_view>

#include "game/records.h"
#include "game/state.h"
#include "platform/image.h"
#include "platform/random.h"

namespace {

// One record: its kind, then the values separated by single spaces, then a newline.
class Record {
public:
    // Keeps a reference to out, which must outlive the Record; copying is deleted so that the
    // newline is written only once.
    Record(std::string& out, std::string_view kind) : out_(out) { out_ += kind; }
    // For a temporary this runs at the end of the full expression; for a named Record, as in
    // AppendSoundEvent, it runs at scope end, after any values added conditionally.
    ~Record() { out_ += '\n'; }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    Record& Int(std::int64_t value)
    {
        // Any int64 needs at most 20 characters, so 24 always suffice; to_chars returns the end of
        // the digits it wrote, and only those are appended.
        char digits[24];
        out_ += ' ';
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        return *this;
    }
    // The shortest decimal that reads back to this very float.
    Record& Float(float value)
    {
        // With no format given, to_chars gives the shortest round-trip form, so 0.1f is written as
        // 0.1; 32 characters fit any float in that form.
        char digits[32];
        out_ += ' ';
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        return *this;
    }
    // A null ship is written as 0.
    Record& Ship(const TShip* ship) { return Int(ship ? ship->id : 0); }
    // Texts hold no line breaks: a text is the rest of its line after one space.
    Record& Text(std::string_view text)
    {
        out_ += ' ';
        out_ += text;
        return *this;
    }
    template <class T>
    Record& Ints(std::span<const T> values)
    {
        // Each element is passed to Int, so T must convert to int64_t; bools are written as 0 or
        // 1.
        for (T v : values) Int(v);
        return *this;
    }
    template <class T, std::size_t N>
    Record& Ints(const std::array<T, N>& values)
    {
        // A std::array does not deduce to span<const T> in a template call, so this overload
        // builds the span explicitly.
        return Ints(std::span<const T>(values));
    }
    template <std::size_t N>
    Record& Floats(const std::array<float, N>& values)
    {
        for (float v : values) Float(v);
        return *this;
    }

private:
    std::string& out_;
};

void AppendShip(std::string& out, std::string_view kind, const TShip& s)
{
    // The chain's order is the column order of a ship record; reordering it changes the trace
    // format.
    Record(out, kind)
        .Int(s.id)
        .Int(s.image)
        .Int(s.controller)
        .Float(s.x)
        .Float(s.y)
        .Float(s.angle)
        .Float(s.accel)
        .Float(s.speed)
        .Float(s.maxSpeed)
        .Float(s.turnAccel)
        .Float(s.turnSpeed)
        .Float(s.maxTurnSpeed)
        .Ship(s.target)
        .Int(s.team)
        .Int(s.retargetTimer)
        .Float(s.evadeTimer)
        .Float(s.pushVX)
        .Float(s.pushVY)
        .Float(s.fireDelay)
        .Float(s.fireCooldown)
        .Float(s.radius)
        .Int(s.hitPoints)
        .Int(s.maxHitPoints)
        .Int(s.smokeTimer)
        .Float(s.fadeIn);
}

void AppendLaser(std::string& out, const TLaser& l)
{
    // The owner is written as its ship id, or 0 when there is none.
    Record(out, "laser")
        .Int(l.id)
        .Int(l.image)
        .Ship(l.owner)
        .Float(l.x)
        .Float(l.y)
        .Float(l.angle)
        .Float(l.life)
        .Int(l.red)
        .Int(l.green)
        .Int(l.blue);
}

void AppendParticle(std::string& out, const TExplosion& p)
{
    Record(out, "particle")
        .Int(p.id)
        .Int(p.frame)
        .Float(p.x)
        .Float(p.y)
        .Int(p.rotation)
        .Int(p.frameTimer)
        .Float(p.scale);
}

// Ships out of shipList that a list member, a laser or nextPlayerShip still reaches, directly
// or through a chain of targets; in the order of their ids.
std::vector<const TShip*> DetachedShips()
{
    // found doubles as the visited set. The walk stops at null, at a ship still in shipList, or at
    // one already found, so a cycle of targets ends. For example, if listed A targets detached B,
    // B targets detached C, and C targets A, following A's target adds B and C and then stops at
    // A.
    std::vector<const TShip*> found;
    auto follow = [&](const TShip* ship) {
        while (ship && !ship->inList && std::find(found.begin(), found.end(), ship) == found.end()) {
            found.push_back(ship);
            ship = ship->target;
        }
    };
    // Starts from each list ship's target, not the ship itself, since listed ships are written as
    // ship records already.
    shipList.ForEach([&](TShip& ship) { follow(ship.target); });
    laserList.ForEach([&](TLaser& laser) { follow(laser.owner); });
    follow(nextPlayerShip);
    // Sorting by id makes the order independent of the order in which the pointers were walked.
    std::sort(found.begin(), found.end(), [](const TShip* a, const TShip* b) { return a->id < b->id; });
    return found;
}

const char* EventKindName(platform::headless::EventKind kind)
{
    using platform::headless::EventKind;
    switch (kind) {
    case EventKind::KeyDown: return "keydown";
    case EventKind::KeyUp: return "keyup";
    case EventKind::Char: return "char";
    case EventKind::Close: return "close";
    case EventKind::Suspend: return "suspend";
    case EventKind::Resume: return "resume";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

const char* SoundCallName(SoundCall call)
{
    switch (call) {
    case SoundCall::PlaySoundAt: return "at";
    case SoundCall::PlayLoudSoundAt: return "loud";
    case SoundCall::Music: return "music";
    }
    return "?";
}

void AppendSoundEvent(std::string& out, const SoundEvent& event)
{
    // A rate change has only a channel and a rate, so its record is shorter than a sound record.
    if (const auto* change = std::get_if<ChannelRate>(&event)) {
        Record(out, "rate").Int(change->channel).Float(change->rate);
        return;
    }
    const SoundStart& start = std::get<SoundStart>(event);
    Record sound(out, "sound");
    sound.Text(SoundCallName(start.call)).Int(start.sound).Int(start.channel).Float(start.volume);
    // Music has no position, so its record has two fewer values than the other sound calls.
    if (start.call != SoundCall::Music) sound.Int(start.x).Int(start.y);
}

// Counts the pixels whose value is not zero, holding the image lock for the whole scan; a 4x4
// image with 6 nonzero pixels gives 6.
int DesignPixels(int image)
{
    int count = 0;
    platform::LockImage(image);
    for (int y = 0; y < platform::ImageHeight(image); ++y) {
        for (int x = 0; x < platform::ImageWidth(image); ++x) {
            count += platform::ReadPixel(image, x, y) != 0;
        }
    }
    platform::UnlockImage(image);
    return count;
}

}  // namespace

void AppendTraceHeader(std::string& out, std::span<const platform::headless::InputEvent> script,
                       std::span<const std::int64_t> setUpReadings)
{
    // The first record of every trace is trace 2.
    Record(out, "trace").Int(2);
    Record(out, "framestep").Int(platform::headless::FrameStepMs());
    // Each scripted event becomes one input record: its time in ms, its kind's name and its code.
    for (const platform::headless::InputEvent& event : script) {
        Record(out, "input").Int(event.atMs).Text(EventKindName(event.kind)).Int(event.code);
    }
    Record(out, "view")
        .Int(arenaMinX)
        .Int(arenaMinY)
        .Int(arenaMaxX)
        .Int(arenaMaxY)
        .Int(cullLeft)
        .Int(cullRight)
        .Int(cullTop)
        .Int(cullBottom)
        .Int(screenCenterX)
        .Int(screenCenterY);
    Record(out, "cos").Floats(cosTable);
    Record(out, "sin").Floats(sinTable);
    Record(out, "shipimages").Ints(shipImages);
    Record(out, "explosionframes").Ints(explosionFrames);
    Record(out, "impactsounds").Ints(impactSounds);
    Record(out, "assets").Int(laserImage).Int(dialogueImage).Int(laserSound).Int(bangSound).Int(musicSound);
    // Starts at 1, so shipImages[0] gets no design record.
    for (int design = 1; design < static_cast<int>(shipImages.size()); ++design) {
        Record(out, "design").Int(design).Int(DesignPixels(shipImages[design]));
    }
    // The clock readings taken before frame 1, written once here rather than in a snapshot.
    Record(out, "setupclock").Ints(setUpReadings);
}

void AppendTraceSnapshot(std::string& out, int frame, bool starting, const BattleLoopState& battle,
                         const TraceEvents& events)
{
    // Opens the snapshot; the clock, sound and musicplaying records that follow hold only what was
    // heard since the previous snapshot.
    Record(out, "frame").Int(frame).Text(starting ? "start" : "end");
    Record(out, "clock").Ints(events.clockReadings);
    for (const SoundEvent& sound : events.sounds) AppendSoundEvent(out, sound);
    Record(out, "musicplaying").Ints(events.musicAnswers);
    Record(out, "now").Int(platform::headless::NowMicros());
    Record(out, "random").Int(platform::RandomSeed());
    // Written as RecordsCreated() + 1, so 4 after three records.
    Record(out, "recordid").Int(RecordsCreated() + 1);
    Record(out, "settings").Int(squadronSize).Int(reinforcements).Int(backgroundQuality).Int(musicOn);
    Record(out, "handles").Int(backdropImage).Int(musicChannel).Int(battle.hudImage);
    // Always exactly five team records, for t from 0 to 4.
    for (int t = 0; t < 5; ++t) {
        Record(out, "team")
            .Int(t)
            .Int(teamAlive[t])
            .Float(teamStrength[t])
            .Int(teamReserve[t])
            .Int(teamKills[t])
            .Int(teamDeaths[t])
            .Int(teamTonsKilled[t])
            .Int(teamTonsKilledMark[t])
            .Int(teamTonsLost[t])
            .Int(teamTonsLostMark[t]);
    }
    Record(out, "battle")
        .Int(battleState)
        .Int(turboMode)
        .Int(playerAlive)
        .Int(totalAlive)
        .Ship(nextPlayerShip)
        .Int(battle.followFirstAI);
    Record(out, "player").Int(playerKills).Int(playerDeaths).Int(playerTonsKilled).Int(playerTonsLost);
    Record(out, "time").Floats(frameSamples).Float(frameTime).Int(lastFrameClock);
    Record(out, "camera").Float(cameraX).Float(cameraY);
    Record(out, "message").Float(messageTimer).Float(rankingTimer);
    // Always three line records, each with its index; an empty line still gets a record ending in
    // the separating space.
    for (int line = 0; line < 3; ++line) {
        Record(out, "line").Int(line).Text(messageLines[static_cast<std::size_t>(line)]);
    }
    Record(out, "teamname").Text(teamNameText);

    // Listed objects are written in each list's ForEach order.
    shipList.ForEach([&](TShip& ship) { AppendShip(out, "ship", ship); });
    laserList.ForEach([&](TLaser& laser) { AppendLaser(out, laser); });
    explosionList.ForEach([&](TExplosion& particle) { AppendParticle(out, particle); });
    // Ships outside shipList are written after the listed ones as oldship records, so every ship
    // id found in a target, an owner or nextPlayerShip has a record of its own.
    const std::vector<const TShip*> detached = DetachedShips();
    for (const TShip* ship : detached) AppendShip(out, "oldship", *ship);
    // The counts close the snapshot: ships, lasers, particles and oldships, in that order.
    Record(out, "counts")
        .Int(static_cast<std::int64_t>(shipList.Count()))
        .Int(static_cast<std::int64_t>(laserList.Count()))
        .Int(static_cast<std::int64_t>(explosionList.Count()))
        .Int(static_cast<std::int64_t>(detached.size()));
}
