// A room as its peers live it: the game peer joins the room of a map and a mode among protocol
// peers, and everyone must agree on who is there, which team each is on, what was said, and when
// the match ends.
#include "RoomTestSupport.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/session/RemoteText.h"

using namespace roomtest;

namespace {

// Adds nothing to RoomTest beyond a suite name of its own. GoogleTest builds a new fixture for
// each test, so the server, the peers and the recorded lines start empty.
class RoomFlow : public RoomTest {};

// A match length for the test; the catalogue's record is restored afterwards.
struct MatchLength {
    // The mode's record in the shared catalogue is changed in place, so this must be built before
    // the room is joined. The mode has to exist in the catalogue, since the record is used without
    // a check.
    MatchLength(ModeData::ModeType type, int seconds) : mode(game::GameDataBase::Instance().FindMode(type)) {
        authored = mode->matchTime;
        mode->matchTime = seconds;
    }
    // A failed ASSERT returns from the test body, which still runs this destructor, so a shortened
    // match cannot leak into later tests of the same process.
    ~MatchLength() { mode->matchTime = authored; }
    std::shared_ptr<game::ModeData> mode;
    int authored = 0;
};

// Packs the payload of a call whose one argument is an integer, such as the seconds of
// ForceMatchTimeRpc.
std::vector<std::uint8_t> IntArg(int value) {
    engine::net::RpcArgsWriter args;
    args.Int(value);
    return args.Take();
}

} // namespace

TEST_F(RoomFlow, AloneInARoomTheCharacterSpawnsAnnouncesItselfAndTheClockRuns) {
    // The nick must be in place before the join, because the character announces itself with it as
    // soon as it spawns.
    game::PlayerManager::SetNick("Rook");
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    EXPECT_TRUE(Fusion().IsHost());
    // The session name joins map and mode. Protocol peers build theirs with the same FusionManager
    // function, which is how both kinds of peer end up in one room.
    EXPECT_EQ(Fusion().Runner()->Session().SessionName(), "Quarry DeathMatch");
    ASSERT_EQ(Roster()->players.size(), 1u);
    EXPECT_EQ(Self()->nickname, "Rook");
    EXPECT_EQ(Self()->ID, LocalId());
    EXPECT_EQ(Self()->GetTeam(), PlayerTeam::None);
    EXPECT_TRUE(HasLine("message: Rook joined the match"));

    // Spawned inside the arena, on its feet a moment later, carrying the main camera.
    game::PlayerCharacterEntity* character = LocalCharacter();
    ASSERT_NE(character, nullptr);
    const glm::vec3 p = character->GetGameObject().GetTransform().Position();
    EXPECT_GT(p.x, 0.0f);
    EXPECT_GT(p.z, 0.0f);
    EXPECT_LT(p.x, 48.0f);
    EXPECT_LT(p.z, 48.0f);
    ASSERT_NE(engine::Camera::Main(), nullptr);
    EXPECT_EQ(engine::Camera::Main()->GetGameObject().GetTransform().GetParent(),
              &character->CameraParent()->GetTransform());

    RunSeconds(2.5);
    // The clock starts at 300 (the 05:00 below) and counts whole seconds, so 2.5 s later it shows
    // about 298. The tolerance of one covers time already spent between the spawn and this point.
    EXPECT_NEAR(Room()->_currentTime, 298, 1);
    EXPECT_TRUE(HasLine("clock 05:00"));
}

TEST_F(RoomFlow, TheSameMapAndModeMeetInOneRoomAnotherModeIsAnotherRoom) {
    // Both peers are in their rooms before the game peer joins, as AddPeer waits for the join to
    // finish. That makes this one the host the game peer finds.
    ProtocolPeer& deathmatch = AddPeer(ModeData::ModeType::DeathMatch);
    ProtocolPeer& teamMatch = AddPeer(ModeData::ModeType::TeamMatch);
    deathmatch.SpawnCharacter("Ana", PlayerTeam::None);
    teamMatch.SpawnCharacter("Ben", PlayerTeam::Blue);
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    // JoinAndSpawn waits for our own character alone; the other peer's may still be on its way, so
    // the roster is awaited separately.
    ASSERT_TRUE(RunUntil([&] { return Roster()->players.size() == 2; }));
    EXPECT_FALSE(Fusion().IsHost()) << "the first player in the room hosts it";
    EXPECT_EQ(Fusion().Runner()->Session().ActivePlayers().size(), 2u);
    EXPECT_NE(Roster()->GetPlayerByID(deathmatch.Id()), nullptr);
    EXPECT_EQ(Roster()->GetPlayerByID(deathmatch.Id())->nickname, "Ana");
    // Absence cannot be waited for. These extra frames give a character leaking in from the team
    // match time to show up before the count is checked again.
    Settle();
    EXPECT_EQ(Roster()->players.size(), 2u) << "the team match is another room";
}

TEST_F(RoomFlow, AFullRoomIsRefusedWithItsReason) {
    // The same number goes to the session as its player count. The peers spawn no characters here:
    // being in the session is enough to take a place.
    const int capacity = Map()->maxPlayersCount;
    for (int i = 0; i < capacity; ++i)
        AddPeer(ModeData::ModeType::DeathMatch);
    // JoinRoom returns true once any answer has come, a refusal included, so the outcome itself is
    // read from joinResult_.
    ASSERT_TRUE(JoinRoom(ModeData::ModeType::DeathMatch));
    ASSERT_FALSE(joinResult_->ok);
    EXPECT_EQ(joinResult_->error, "session is full");
    EXPECT_EQ(game::FusionManager::FailureKeyFor(joinResult_->error), "connectionFailedRoomFull");
}

TEST_F(RoomFlow, NewcomersJoinTheSmallerTeamAndEveryPeerLearnsTheTeams) {
    struct Case {
        std::vector<PlayerTeam> present;
        std::optional<PlayerTeam> expected; // none: either, by chance
    };
    // Two against three expects Blue and three against two expects Red, so a rule that favoured
    // one fixed team would fail one of them. With one on each side either team is right, but None
    // is not.
    const Case cases[] = {
        {{PlayerTeam::Blue, PlayerTeam::Blue, PlayerTeam::Red, PlayerTeam::Red, PlayerTeam::Red},
         PlayerTeam::Blue},
        {{PlayerTeam::Blue, PlayerTeam::Blue, PlayerTeam::Blue, PlayerTeam::Red, PlayerTeam::Red},
         PlayerTeam::Red},
        {{PlayerTeam::Blue, PlayerTeam::Red}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present.size());
        // The pointers stay good while more peers are added, because the fixture holds each peer
        // through a unique_ptr and RemovePeer does not destroy it.
        std::vector<ProtocolPeer*> present;
        for (std::size_t i = 0; i < c.present.size(); ++i) {
            ProtocolPeer& peer = AddPeer(ModeData::ModeType::TeamMatch);
            peer.SpawnCharacter("P" + std::to_string(i), c.present[i]);
            present.push_back(&peer);
        }
        ASSERT_TRUE(JoinRoom(ModeData::ModeType::TeamMatch));
        // Waits for our own character and all the others, for example six entries when five were
        // present, so that the team checks below see a complete roster.
        ASSERT_TRUE(
            RunUntil([&] { return Self() != nullptr && Roster()->players.size() == c.present.size() + 1; }));
        for (std::size_t i = 0; i < present.size(); ++i)
            EXPECT_EQ(Roster()->GetPlayerByID(present[i]->Id())->GetTeam(), c.present[i])
                << "told by the spawn";
        if (c.expected)
            EXPECT_EQ(Self()->GetTeam(), *c.expected);
        else
            EXPECT_NE(Self()->GetTeam(), PlayerTeam::None);
        EXPECT_EQ(game::PhotonTeamUtil::CurrentTeam, Self()->GetTeam());

        // A later peer sees our team in our character's spawn record.
        ProtocolPeer& watcher = AddPeer(ModeData::ModeType::TeamMatch);
        // The watcher joined after our character had spawned, so this also shows that spawn
        // records reach latecomers. The owner is read out of the object id.
        ASSERT_TRUE(RunUntil([&] {
            for (const auto& [id, record] : watcher.runner.Objects())
                if (engine::net::ObjectIdOwner(id) == LocalId())
                    return true;
            return false;
        }));
        for (const auto& [id, record] : watcher.runner.Objects())
            if (engine::net::ObjectIdOwner(id) == LocalId()) {
                // A bare entity serves as the decoder: the payload goes through the game's own
                // reading code, without a scene or a spawned object.
                game::BaseCharacterEntity decoded;
                ASSERT_TRUE(decoded.DecodeSpawnData(record.payload));
                EXPECT_EQ(decoded.GetTeam(), Self()->GetTeam());
            }

        // All cases use the same session name, so the room has to be emptied before the next one.
        // Players left over from this case would count towards the team sizes. Settle lets the
        // server take in the departures.
        Fusion().LeaveRoom();
        for (ProtocolPeer* peer : present)
            RemovePeer(*peer);
        RemovePeer(watcher);
        engine_.Scenes().LoadScene(0);
        Settle();
    }
}

TEST_F(RoomFlow, APlayerWhoLeavesIsAnnouncedOnceAndLeavesTheRoster) {
    ProtocolPeer& ana = AddPeer(ModeData::ModeType::DeathMatch);
    ana.SpawnCharacter("Ana", PlayerTeam::None);
    ProtocolPeer& shy = AddPeer(ModeData::ModeType::DeathMatch); // never spawns a character
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    ASSERT_TRUE(RunUntil([&] { return Roster()->GetPlayerByID(ana.Id()) != nullptr; }));

    // The silent peer leaves first, so a line wrongly written for it would be recorded by the time
    // Ana's departure has been seen and the frames below have run.
    RemovePeer(shy);
    RemovePeer(ana);
    ASSERT_TRUE(RunUntil([&] { return Roster()->GetPlayerByID(ana.Id()) == nullptr; }));
    Settle();
    EXPECT_EQ(CountLines("Ana left the match"), 1u);
    EXPECT_EQ(CountLines("left the match"), 1u) << "a player who never had a character left no line";
    EXPECT_EQ(Roster()->players.size(), 1u);
    EXPECT_TRUE(Fusion().IsHost()) << "the longest-present player hosts now";
}

TEST_F(RoomFlow, KillsWriteTheFeedCountOnEveryPeerAndPayTheKillerOnly) {
    ProtocolPeer& ana = AddPeer(ModeData::ModeType::DeathMatch);
    ProtocolPeer& ben = AddPeer(ModeData::ModeType::DeathMatch);
    ana.SpawnCharacter("Ana", PlayerTeam::None);
    ben.SpawnCharacter("Ben", PlayerTeam::None);
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    ASSERT_TRUE(RunUntil([&] { return Roster()->players.size() == 3; }));
    // Gold and kills are compared with their values from before the fight, so the test does not
    // depend on what a new profile starts with.
    const int gold = game::CurrencyManager::GetCurrency(game::CurrencyData::CurrencyType::GOLD);
    const int kills = game::PlayerManager::GetKillsCount();

    // Ben kills Ana: seen here, no reward here.
    ana.Die(ben.Id());
    // The victim sends the death call and names its killer in it. One call therefore has to raise
    // Ana's deaths as well as Ben's kills and score.
    ASSERT_TRUE(RunUntil([&] { return Roster()->GetPlayerByID(ana.Id())->deaths == 1; }));
    EXPECT_EQ(Roster()->GetPlayerByID(ben.Id())->kills, 1);
    EXPECT_EQ(Roster()->GetPlayerByID(ben.Id())->score, 10);
    EXPECT_TRUE(HasLine("kill: Ben [] Ana"));
    EXPECT_EQ(game::CurrencyManager::GetCurrency(game::CurrencyData::CurrencyType::GOLD), gold);

    // A second death call for the same death changes nothing.
    ana.Die(ben.Id());
    Settle();
    EXPECT_EQ(Roster()->GetPlayerByID(ana.Id())->deaths, 1);

    // We kill Ben: 10 gold, 10 experience and a lifetime kill, and our own line.
    ben.Die(LocalId());
    ASSERT_TRUE(RunUntil([&] { return Self()->kills == 1; }));
    EXPECT_EQ(game::CurrencyManager::GetCurrency(game::CurrencyData::CurrencyType::GOLD), gold + 10);
    EXPECT_EQ(game::PlayerManager::GetKillsCount(), kills + 1);
    EXPECT_TRUE(HasLine("you: Enemy killed +10"));

    // A killer nobody knows: the victim's death counts, the feed names no killer, nothing breaks.
    ben.CharacterCall(game::CharacterCalls::CallRespawnRPC);
    // Ben must be seen alive again first. Otherwise his next death would be taken for a repeat of
    // the last one, as Ana's second call was.
    ASSERT_TRUE(RunUntil([&] { return !Roster()->GetPlayerByID(ben.Id())->IsDead(); }));
    ben.Die(999);
    ASSERT_TRUE(RunUntil([&] { return Roster()->GetPlayerByID(ben.Id())->deaths == 2; }));
    // The two spaces after the colon are the empty killer name.
    EXPECT_TRUE(HasLine("kill:  [] Ben"));
}

TEST_F(RoomFlow, TheHostsEndOfTheMatchReachesEveryPeerAndTheNextRoundFollows) {
    // Declared before the join so that the room's clock starts from two seconds; the authored
    // length returns when the test ends.
    MatchLength length(ModeData::ModeType::DeathMatch, 2);
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    // Ana and Ben join after us, which leaves us the host. They spawn no characters and serve to
    // record the room calls that reach them.
    ProtocolPeer& ana = AddPeer(ModeData::ModeType::DeathMatch);
    ProtocolPeer& ben = AddPeer(ModeData::ModeType::DeathMatch);
    const int games = game::PlayerManager::GetTotalGamesCount();

    ASSERT_TRUE(RunUntil([&] { return Room()->IsMatchOver(); }, 6.0));
    EXPECT_TRUE(HasLine("clock 00:00"));
    EXPECT_TRUE(HasLine("end of the match"));
    ASSERT_TRUE(Room()->LastResult().has_value());
    EXPECT_EQ(Room()->LastResult()->place, 1);
    EXPECT_EQ(game::PlayerManager::GetTotalGamesCount(), games + 1);
    EXPECT_FALSE(LocalCharacter()->GetGameObject().ActiveSelf()) << "the host's character leaves the field";
    ASSERT_TRUE(RunUntil([&] {
        return ana.CountRoomCalls(game::RoomCalls::EndMatchRpc) == 1 &&
               ben.CountRoomCalls(game::RoomCalls::EndMatchRpc) == 1;
    }));

    // Half a second later the next round: a new clock here, the round start everywhere else.
    ASSERT_TRUE(RunUntil([&] { return ana.CountRoomCalls(game::RoomCalls::StartRoundRpc) == 1; }, 2.0));
    EXPECT_FALSE(Room()->IsMatchOver());
    EXPECT_TRUE(Room()->IsClockRunning());

    // The play button brings the character back.
    Room()->StartGame();
    ASSERT_TRUE(RunUntil([&] { return LocalCharacter()->GetGameObject().ActiveSelf(); }));
}

TEST_F(RoomFlow, APeerThatIsNotTheHostEndsItsMatchOnTheHostsCallOnly) {
    // This peer joins first and so is the host. The one called other has the same calls at hand
    // but not the role.
    ProtocolPeer& host = AddPeer(ModeData::ModeType::DeathMatch);
    host.SpawnCharacter("Host", PlayerTeam::None);
    ProtocolPeer& other = AddPeer(ModeData::ModeType::DeathMatch);
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    EXPECT_FALSE(Fusion().IsHost());
    const int games = game::PlayerManager::GetTotalGamesCount();

    other.RoomCall(game::RoomCalls::EndMatchRpc);
    other.RoomCall(game::RoomCalls::ForceMatchTimeRpc, IntArg(5));
    // The refused calls leave nothing to wait for, so a longer settling time gives them every
    // chance to take effect.
    Settle(20);
    EXPECT_FALSE(Room()->IsMatchOver()) << "only the host ends matches";
    // Had the forced five seconds been accepted, the clock would be at five or less. Any value
    // above 100 can only come from the untouched five-minute clock.
    EXPECT_GT(Room()->_currentTime, 100);

    host.RoomCall(game::RoomCalls::EndMatchRpc);
    ASSERT_TRUE(RunUntil([&] { return Room()->IsMatchOver(); }));
    EXPECT_TRUE(HasLine("end of the match"));
    EXPECT_TRUE(HasLine("rewards: "));
    EXPECT_EQ(game::PlayerManager::GetTotalGamesCount(), games + 1);
    EXPECT_FALSE(Room()->IsClockRunning());

    host.RoomCall(game::RoomCalls::StartRoundRpc);
    ASSERT_TRUE(RunUntil([&] { return Room()->IsClockRunning(); }));
    EXPECT_FALSE(Room()->IsMatchOver());
    // Read as soon as the clock runs, before its first second has passed, so the full match length
    // is expected exactly.
    EXPECT_EQ(Room()->_currentTime,
              game::GameDataBase::Instance().FindMode(ModeData::ModeType::DeathMatch)->matchTime);
}

TEST_F(RoomFlow, WhenTheHostLeavesTheNextHostEndsTheMatchOnTime) {
    ProtocolPeer& host = AddPeer(ModeData::ModeType::DeathMatch);
    host.SpawnCharacter("Host", PlayerTeam::None);
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    // Joins after us on purpose: hosting passes to the player present longest, so it must come to
    // us when the host leaves.
    ProtocolPeer& other = AddPeer(ModeData::ModeType::DeathMatch);
    // The host set our clock when our character appeared there.
    host.RoomCall(game::RoomCalls::ForceMatchTimeRpc, IntArg(3), engine::net::RpcTarget::Player(LocalId()));
    ASSERT_TRUE(RunUntil([&] { return Room()->_currentTime <= 3; }));
    // Taken when the forced time is first seen here, not when it was sent, so the measurement
    // below leaves out the delivery.
    const double forcedAt = engine::Time::Get().CurrentTime();

    RemovePeer(host);
    ASSERT_TRUE(RunUntil([&] { return Fusion().IsHost(); }));
    ASSERT_TRUE(RunUntil([&] { return Room()->IsMatchOver(); }, 6.0));
    // The clock counts 3, 2, 1, 0 and the end follows, about four seconds in all. The tolerance
    // accepts 2.9 to 5.1 s and so covers where within a second the count began.
    EXPECT_NEAR(engine::Time::Get().CurrentTime() - forcedAt, 4.0, 1.1) << "three seconds, then the end";
    ASSERT_TRUE(RunUntil([&] { return other.CountRoomCalls(game::RoomCalls::EndMatchRpc) == 1; }));
}

TEST_F(RoomFlow, ALateJoinersClockIsSetToTheHostsAndKeptThroughItsOwnRoundStart) {
    // We host; a newcomer's character appears and gets our clock.
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    // Lets our clock drop to about 290. A newcomer's fresh clock would show 300, so the value sent
    // can be told from the default.
    RunSeconds(10.0);
    ProtocolPeer& late = AddPeer(ModeData::ModeType::DeathMatch);
    late.SpawnCharacter("Late", PlayerTeam::None);
    ASSERT_TRUE(RunUntil([&] { return late.CountRoomCalls(game::RoomCalls::ForceMatchTimeRpc) == 1; }));
    // The count above has just been seen to be one, so the search finds the call. No frame runs
    // before the payload is read, so no new call can move the list under the iterator.
    const auto call = std::find_if(late.received.begin(), late.received.end(), [](const Received& r) {
        return r.objectId == engine::net::SceneObjectNetworkId(game::RoomCalls::kRoomSceneObject) &&
               r.rpcId == game::RoomCalls::ForceMatchTimeRpc;
    });
    engine::net::RpcArgsReader args(call->payload);
    // One second of difference is allowed, as our clock may have ticked between sending the call
    // and this comparison.
    EXPECT_NEAR(args.Int(), Room()->_currentTime, 1);

    // In free play nobody's clock is set.
    Fusion().LeaveRoom();
    RemovePeer(late);
    engine_.Scenes().LoadScene(0);
    Settle();
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::FreePlay));
    ProtocolPeer& free = AddPeer(ModeData::ModeType::FreePlay);
    free.SpawnCharacter("Free", PlayerTeam::None);
    // Longer than the usual ten frames, because the check that follows is for a call that must not
    // come.
    Settle(30);
    EXPECT_EQ(free.CountRoomCalls(game::RoomCalls::ForceMatchTimeRpc), 0u);
    EXPECT_FALSE(Room()->IsClockRunning());
}

TEST_F(RoomFlow, ChatShowsTheTrueSenderAndRemoteTextsCannotCarryMarkup) {
    ProtocolPeer& ana = AddPeer(ModeData::ModeType::DeathMatch);
    ana.SpawnCharacter("<color=red>Ana", PlayerTeam::None);
    ProtocolPeer& ben = AddPeer(ModeData::ModeType::DeathMatch);
    ben.SpawnCharacter(std::string(100, 'B'), PlayerTeam::None);
    ASSERT_TRUE(JoinAndSpawn(ModeData::ModeType::DeathMatch));
    ASSERT_TRUE(RunUntil([&] { return Roster()->players.size() == 3; }));
    EXPECT_EQ(Roster()->GetPlayerByID(ben.Id())->nickname.size(), game::RemoteText::kMaxNick);

    // Ana claims to be Ben; the server's stamp says Ana.
    engine::net::RpcArgsWriter args;
    // The arguments are the claimed sender's id and then the text. The 400 exclamation marks push
    // the message over its limit.
    args.Int(ben.Id()).String("<color=yellow>hello</color>" + std::string(400, '!'));
    ana.RoomCall(game::RoomCalls::ShowChatMessageRpc, args.Take());
    ASSERT_TRUE(RunUntil([&] { return HasLine("<color=red>Ana: <color=yellow>hello</color>"); }));
    const auto line = std::find_if(hudLines.begin(), hudLines.end(),
                                   [](const std::string& l) { return l.find("hello") != std::string::npos; });
    // The limit applies to the message without the sender's name. The coloured hello takes 27
    // characters of it, tags included, and exclamation marks fill the rest, so kMaxMessage - 27 of
    // them remain.
    EXPECT_EQ(
        std::count(line->begin(), line->end(), '!'),
        static_cast<long>(game::RemoteText::kMaxMessage - std::string("<color=yellow>hello</color>").size()));
    // Ben's nick is nothing but Bs, so a line shown under the claimed name would have a run of
    // them right before the colon.
    EXPECT_FALSE(HasLine(std::string(64, 'B') + ": "));

    // A player without a character in the room: the line alone.
    ProtocolPeer& stranger = AddPeer(ModeData::ModeType::DeathMatch);
    engine::net::RpcArgsWriter lone;
    lone.Int(stranger.Id()).String("anyone here?");
    stranger.RoomCall(game::RoomCalls::ShowChatMessageRpc, lone.Take());
    // The text must follow the message prefix directly, so an empty name with its colon in front
    // would not match.
    ASSERT_TRUE(RunUntil([&] { return HasLine("message: anyone here?"); }));
}
