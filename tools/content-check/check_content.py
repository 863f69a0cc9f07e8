#!/usr/bin/env python3
"""Checks the game's authored catalogue and its translation document.

Run by hand from anywhere:

    python3 tools/content-check/check_content.py            # checks assets/Resources
    python3 tools/content-check/check_content.py --root DIR # checks another resource folder

Prints every problem found and exits with status 1 when there is any, 0 otherwise.
"""

import argparse
import json
import math
import os
import re
import sys

DEFAULT_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources"))

# Languages of the translation document, by the names the document uses.
LANGUAGE_NAMES = ["English", "Russian", "Spain", "Portugal", "French", "German", "Italian", "Indonesian", "Hindi",
                  "Arab", "Vietnamese", "Thai", "Turkish", "Japanese", "Ukrainian"]
# Every key must be translated, with a non-empty text, in these.
REQUIRED_LANGUAGES = ["English", "Russian", "Spain", "Portugal", "French", "German"]

ENUMS = {
    "ModeType": ["DeathMatch", "TeamMatch", "DuelMatch", "SurvivalMatch", "FreePlay", "FlagCapture", "BossRaid", "BattleRoyale"],
    "WeaponType": ["Melee", "Pistols", "AssaultRifle", "SniperRifle", "RocketLauncher", "Other"],
    "BodyPartType": ["Head", "Torso", "Hand", "Leg"],
    "ProjectileType": ["Bullet", "Missile", "Grenade"],
    "CurrencyType": ["GOLD", "DIAMOND", "KEYS"],
    "StartMode": ["Single", "Shared", "Server", "Host", "Client", "AutoHostOrClient"],
    "QuestTarget": ["kill", "game", "win", "levelUp"],
    "AchievementTarget": ["kill", "levelUp", "money", "win"],
}

# Keys that the game's code looks up by name (menus, dialogs, room messages, loading hints).
CODE_KEYS = (["leave room", " entered room", "Enemy Killed", "Ally killed", "killed myself", "You are killed by",
              "Grenade", "Victory", "Defeat", "Damage", "Ammo", "Fire Rate", "Distance", "Defense", "Move speed bonus",
              "termOfUseTitle", "termOfUseDescription", "userAgreement", "privacyPolicy",
              "dialogRewardVideoNotLoadedTitle", "dialogRewardVideoNotLoadedDescription",
              "Dialog purchaseRestoredTitle", "DialogPurchaseRestoredDescription", "Ok"]
             + ["hint%d" % i for i in range(1, 15)]
             + ENUMS["WeaponType"][:5])

GAME_SERVICES_IDS = (["achievement_" + n for n in ["initiate", "cleaner", "killer", "crusher", "berserk", "recruit", "sergeant",
                      "lieutenant", "colonel", "general", "fighter", "warrior", "winner", "champion", "conqueror", "newbie",
                      "amateur", "professional", "master", "star"]]
                     + ["event_" + n for n in ["purchase_gold", "purchase_diamond", "purchase_keys", "purchase_weapon",
                        "purchase_armor", "purchase_offer", "video_reward", "purchase_premium"]]
                     + ["leaderboard_top_players"])

# Minimum number of records per weapon list, in the catalogue's order of the weapon types.
WEAPON_LISTS = [("meleeWeaponDataList", "Melee", 3), ("pistolsWeaponDataList", "Pistols", 3),
                ("assaultRifleWeaponDataList", "AssaultRifle", 4), ("sniperRifleWeaponDataList", "SniperRifle", 3),
                ("rocketLauncherWeaponDataList", "RocketLauncher", 2)]
ARMOR_LISTS = [("headArmorDataList", "Head"), ("torsoArmorDataList", "Torso"), ("handsArmorDataList", "Hand"),
               ("legsArmorDataList", "Leg")]
MIN_ARMOR_PER_PART = 3
MIN_SKIN_CATEGORIES = 3
MIN_SKINS_PER_CATEGORY = 4
MIN_MAPS = 4
MIN_BOT_NICKS = 40
MAX_NICK_LENGTH = 16
GRENADE_ID = "grenade_data_f1"

# Field schemas: name -> type. Types: "str", "int", "num", "bool", "enum:<E>", "ref" (resource name of a record),
# "asset" (resource name of a picture, sound or template), "xy", "currency", "curve", "list:<type>", "obj:<schema>";
# a trailing "?" allows null.
ITEM = {"id": "str", "title": "str", "texture": "asset?", "icon": "asset?"}
GAME_ITEM = dict(ITEM, isLocked="bool", currencyData="currency")
SCHEMAS = {
    "EndMatchReward": {"placeToReach": "xy", "goldRewad": "int", "diamondReward": "int", "expReward": "int"},
    "ModeData": {"title": "str", "description": "str", "type": "enum:ModeType", "icon": "asset?", "matchTime": "int",
                 "enable": "bool", "matchRewards": "list:obj:EndMatchReward", "loserRewards": "list:obj:EndMatchReward",
                 "defaultReward": "obj:EndMatchReward"},
    "MapData": {"mapName": "str", "sceneName": "str", "scenePath": "str", "previewImage": "asset?", "loadingImage": "asset?",
                "maxPlayersCount": "int", "maxBotsCount": "int", "avaliableModes": "list:ref"},
    "WeaponData": dict(GAME_ITEM, weaponPrefab="asset?", type="enum:WeaponType", damage="int", distance="int",
                       fireRate="num", penetration="num", projectile="ref?", speed="int", zoom="num", scopeSprite="asset?",
                       reloadDuration="num", unlimitAmmo="bool", maxAmmo="int", maxReserveAmmo="int", recoil="xy",
                       spread="xy", attackFx="list:asset", changeFx="asset?", clipOutFx="asset?", clipInFx="asset?",
                       emptyFx="asset?", zoomFx="asset?"),
    "ArmorData": dict(GAME_ITEM, model="asset?", type="enum:BodyPartType", defense="num", speed="num"),
    "SkinData": dict(GAME_ITEM, SkinIndex="int", SkinCategory="ref"),
    "SkinCategoryData": {"SkinCategory": "str", "SkintCategoryIcon": "asset?", "skinsDataList": "list:ref", "skinsList": "list:asset"},
    "ProjectileData": {"id": "str", "lifeTime": "num", "isDetonateOnCollision": "bool", "damageArea": "num",
                       "damageCurve": "curve", "throwAngle": "num", "ragdollKnockback": "num", "type": "enum:ProjectileType",
                       "model": "asset?", "instanceEffect": "asset?", "projectileEffect": "asset?", "impactEffect": "asset?",
                       "instanceSound": "asset?", "projectileSound": "asset?", "impactSound": "asset?"},
    "GrenadeData": {"id": "str", "title": "str", "damage": "int", "penetration": "num", "projectile": "ref", "speed": "int"},
    "CurrencyData": {"type": "enum:CurrencyType", "initAmount": "int", "icon": "asset?"},
    "PurchaseData": dict(ITEM, currencyData="list:currency"),
    "LevelRewardsData": {"levelRewardData": "list:obj:LevelRewardData"},
    "LevelRewardData": {"reachLevel": "int", "rewards": "list:obj:Rewards"},
    "Rewards": {"rewardType": "enum:CurrencyType", "reward": "int"},
    "BaseDamage": {"baseHeadDamageMul": "num", "baseTorsoDamageMul": "num", "baseArmDamageMul": "num", "baseLegDamageMul": "num"},
    "CapDamage": {"capHeadDamageMul": "xy", "capTorsoDamageMul": "xy", "capArmDamageMul": "xy", "capLegDamageMul": "xy"},
    "FireData": {"maxPossibleTargetDistanceDetection": "num", "raycastDistanceOffset": "num", "aimIterations": "int",
                 "aimHelperValue": "num", "maxAimingTime": "num", "autoAimAngle": "num"},
    "FriendlyFire": {"isEnabled": "bool", "modeType": "enum:ModeType"},
    "GameDataBase": {"mapsDataList": "list:ref", "modeDataList": "list:ref", "skinDataList": "list:ref",
                     **{name: "list:ref" for name, _, _ in WEAPON_LISTS}, **{name: "list:ref" for name, _ in ARMOR_LISTS},
                     "grenadeDataList": "list:ref", "currencyList": "list:ref", "levelRewardsData": "ref",
                     "goldPurchaseList": "list:ref", "diamondPurchaseList": "list:ref", "offersPurchaseList": "list:ref",
                     "moneysPurchaseList": "list:ref", "rewardVideoData": "ref", "botNickList": "list:str",
                     "weaponSpreadEffect": "num", "playerPrefab": "asset", "botPrefab": "asset", "baseDamage": "obj:BaseDamage",
                     "capDamage": "obj:CapDamage", "fireData": "obj:FireData", "friendlyFireSettings": "list:obj:FriendlyFire"},
    "GameSettings": {"testMapData": "ref?", "testModeData": "ref?", "gameMode": "enum:StartMode", "pingDisconnect": "int",
                     "afkTimeDisconnect": "int", "IsBotsUseArmor": "bool", "isSniperMode": "bool",
                     "webSiteUrl": "str", "storePageUrl": "str", "applicationId": "str",
                     "networkingTermsUrl": "str", "analyticsTermsUrl": "str", "advertisingTermsUrl": "str"},
    # The economy's reward records, read by name by their managers (REWARD_RECORDS).
    "DailyRewardData": {"day": "int", "currencyType": "enum:CurrencyType", "rewardValue": "int"},
    "DailyRewards": {"dataList": "list:obj:DailyRewardData"},
    "TimeOfReward": {"x": "int", "y": "int", "z": "int"},
    "TimeRewardData": {"timeOfReward": "obj:TimeOfReward", "currencyType": "enum:CurrencyType", "rewardValue": "int"},
    "TimeRewards": {"dataList": "list:obj:TimeRewardData"},
    "RewardBox": {"delayInHours": "int", "delayInMinutes": "int", "delayInSeconds": "int", "reward": "currency"},
    "QuestData": {"valueToReach": "int", "description": "str", "target": "enum:QuestTarget"},
    "Quest": {"questData": "obj:QuestData", "reward": "currency"},
    "Quests": {"dataList": "list:obj:Quest"},
    "AchievementData": {"achievement_string": "str", "tittle": "str", "description": "str", "valueToReach": "int",
                        "target": "enum:AchievementTarget"},
    "Achievement": {"achievementData": "obj:AchievementData", "reward": "currency"},
    "Achievements": {"dataList": "list:obj:Achievement"},
    # The lucky box and the offers, read by name by their managers.
    "CommonChestTimer": {"rewardDelayInHours": "int", "rewardDelayInMinutes": "int", "rewardDelayInSeconds": "int"},
    "RollData": {"velocity": "num", "minVelocity": "num", "beginSlowingDistance": "num", "endSlowingDistance": "num",
                 "totalDistance": "num"},
    "LuckyBoxReward": {"probability": "num", "arsenalReward": "ref?", "currencyReward": "currency"},
    "LuckyBox": {"commonKeyCost": "int", "rareKeyCost": "int", "epicKeyCost": "int",
                 "commonChestTimer": "obj:CommonChestTimer", "rollData": "obj:RollData",
                 **{pool: "list:obj:LuckyBoxReward" for pool in ("_commonRewards", "_rareRewards", "_epicRewards")}},
    "Offer": {"id": "str", "title": "str", "rewardItem": "ref", "discount": "num", "offerTime": "obj:TimeOfReward"},
    "Offers": {"gameSessionsToShow": "int", "isOfferEnabled": "bool", "dataList": "list:obj:Offer"},
}
OPTIONAL_FIELDS = {"GameDataBase": {"friendlyFireSettings"}}

# Records the game reads by their fixed names rather than through the catalogue.
REWARD_RECORDS = [("Data/Rewards/DailyRewards", "DailyRewards"), ("Data/Rewards/TimeRewards", "TimeRewards"),
                  ("Data/Rewards/RewardBox", "RewardBox"), ("Data/Quests/Quests", "Quests"),
                  ("Data/Achievements/Achievements", "Achievements")]
REWARD_RECORDS += [("Data/LuckyBox/LuckyBox", "LuckyBox"), ("Data/Offers/Offers", "Offers")]
# Texts the lucky box and offers views compose.
CODE_KEYS += ["Duplicate {0}, you got your refund!", "You got {0}!", "gold", "diamond", "keys", "Keys: {0}", "Open",
              "Open for {0} keys", "Get", "Discount {0:0}%", "Buy for {0:0}", "Congratulations!", "Cool!",
              "Lucky Box", "Common", "Rare", "Epic", "Special Offer", "Offers"]
ITEM_KINDS = ("WeaponData", "ArmorData", "SkinData")
MIN_DAILY_REWARDS = 7
MIN_TIME_REWARDS = 4
MIN_QUESTS = 6
MIN_ACHIEVEMENTS = 15
# Achievements the player profile reports by itself (kills, level, wins); each needs a row in the list.
PROFILE_ACHIEVEMENTS = ["achievement_" + n for n in ["initiate", "cleaner", "killer", "crusher", "berserk", "recruit",
                        "sergeant", "lieutenant", "colonel", "general", "fighter", "warrior", "winner", "champion",
                        "conqueror"]]


class Checker:
    def __init__(self, root):
        self.root = root
        self.problems = []
        self.files = {}           # resource name -> parsed document
        self.kinds = {}           # resource name -> schema it was checked against
        self.keys_used = {}       # localization key -> first place that uses it
        self.assets = set()       # pictures, sounds and templates the records name

    # ---------------------------------------------------------------- helpers
    def problem(self, where, text):
        self.problems.append("%s: %s" % (where, text))

    def use_key(self, key, where):
        if isinstance(key, str):
            self.keys_used.setdefault(key, where)

    def load_all(self):
        for folder, _, names in os.walk(self.root):
            for name in sorted(names):
                if not name.endswith(".json"):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, self.root)[:-len(".json")].replace(os.sep, "/")
                try:
                    with open(path, encoding="utf-8") as f:
                        self.files[rel] = json.load(f)
                except (OSError, UnicodeDecodeError, ValueError) as error:
                    self.problem(rel + ".json", "does not parse: %s" % error)

    def record(self, ref, kind, where):
        """The record named `ref`, checked once against `kind`; None (and a problem) when it is missing."""
        if not isinstance(ref, str) or ref not in self.files:
            self.problem(where, "references a missing record %r" % (ref,))
            return None
        doc = self.files[ref]
        if ref not in self.kinds:
            self.kinds[ref] = kind
            self.check_fields(doc, kind, ref)
        elif self.kinds[ref] != kind:
            self.problem(where, "uses %s as a %s, but it is a %s" % (ref, kind, self.kinds[ref]))
            return None
        return doc if isinstance(doc, dict) else None

    def check_fields(self, doc, kind, where):
        schema = SCHEMAS[kind]
        if not isinstance(doc, dict):
            self.problem(where, "is not an object")
            return
        for name in doc:
            if name not in schema:
                self.problem(where, "has an unknown field %r" % name)
        for name, typ in schema.items():
            if name not in doc:
                if name not in OPTIONAL_FIELDS.get(kind, ()):
                    self.problem(where, "lacks the field %r" % name)
                continue
            self.check_value(doc[name], typ, "%s.%s" % (where, name))

    def check_value(self, value, typ, where):
        if typ.endswith("?"):
            if value is None:
                return
            typ = typ[:-1]
        if typ.startswith("list:"):
            if not isinstance(value, list):
                self.problem(where, "should be a list")
                return
            for i, item in enumerate(value):
                self.check_value(item, typ[5:], "%s[%d]" % (where, i))
        elif typ.startswith("obj:"):
            self.check_fields(value, typ[4:], where)
        elif typ.startswith("enum:"):
            if value not in ENUMS[typ[5:]]:
                self.problem(where, "%r is not a %s (one of %s)" % (value, typ[5:], ", ".join(ENUMS[typ[5:]])))
        elif typ in ("str", "ref", "asset"):
            if typ == "asset" and isinstance(value, str) and value:
                self.assets.add(value)
            if not isinstance(value, str) or (typ != "str" and not value):
                self.problem(where, "should be a non-empty string" if typ != "str" else "should be a string")
        elif typ == "int":
            if isinstance(value, bool) or not isinstance(value, int) or not -2**31 <= value < 2**31:
                self.problem(where, "should be a 32-bit integer")
        elif typ == "num":
            if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
                self.problem(where, "should be a finite number")
        elif typ == "bool":
            if not isinstance(value, bool):
                self.problem(where, "should be true or false")
        elif typ == "xy":
            if not isinstance(value, dict) or set(value) != {"x", "y"} or not all(
                    isinstance(value[c], (int, float)) and not isinstance(value[c], bool) for c in "xy"):
                self.problem(where, "should be {\"x\": number, \"y\": number}")
        elif typ == "currency":
            if not isinstance(value, dict) or set(value) != {"type", "amount"}:
                self.problem(where, "should be {\"type\": currency, \"amount\": integer}")
            else:
                self.check_value(value["type"], "enum:CurrencyType", where + ".type")
                self.check_value(value["amount"], "int", where + ".amount")
        elif typ == "curve":
            self.check_curve(value, where)
        else:
            raise ValueError("unknown field type " + typ)

    def check_curve(self, value, where):
        if not isinstance(value, list) or not value:
            self.problem(where, "should be a non-empty list of keys")
            return
        last = -1.0
        for i, key in enumerate(value):
            if not isinstance(key, dict) or set(key) != {"time", "value", "inTangent", "outTangent"} or not all(
                    isinstance(v, (int, float)) and not isinstance(v, bool) for v in key.values()):
                self.problem("%s[%d]" % (where, i), "should be {time, value, inTangent, outTangent} numbers")
                return
            if not 0.0 <= key["time"] <= 1.0 or key["time"] <= last:
                self.problem("%s[%d]" % (where, i), "times must rise strictly within [0, 1]")
            if key["value"] < 0:
                self.problem("%s[%d]" % (where, i), "a damage factor cannot be negative")
            last = key["time"]
        if value[0]["time"] != 0.0 or value[-1]["time"] != 1.0:
            self.problem(where, "must have keys at times 0 and 1")

    def records(self, refs, kind, where):
        out = []
        if isinstance(refs, list):
            for i, ref in enumerate(refs):
                doc = self.record(ref, kind, "%s[%d]" % (where, i))
                if doc is not None:
                    out.append((ref, doc))
        return out

    # ---------------------------------------------------------------- catalogue
    def run(self):
        self.load_all()
        db = self.files.get("GameDataBase")
        if db is None:
            self.problem("GameDataBase.json", "is missing")
        else:
            self.kinds["GameDataBase"] = "GameDataBase"
            self.check_fields(db, "GameDataBase", "GameDataBase")
            if isinstance(db, dict):
                self.check_catalogue(db)
        settings = self.files.get("GameSettings")
        if settings is None:
            self.problem("GameSettings.json", "is missing")
        else:
            self.check_fields(settings, "GameSettings", "GameSettings")
            if isinstance(settings, dict) and isinstance(db, dict):
                self.guarded("GameSettings", lambda: self.check_settings(settings, db))
        for ref, kind in REWARD_RECORDS:
            self.record(ref, kind, "the game's code")
        for ref in sorted(self.files):
            if ref.startswith("Data/") and ref not in self.kinds:
                self.problem(ref, "is not referenced by the catalogue, so the game never loads it")
        self.guarded("rewards", self.check_rewards)
        self.guarded("quests and achievements", self.check_quests_and_achievements)
        self.guarded("lucky box", self.check_lucky_box)
        self.guarded("offers", self.check_offers)
        self.guarded("GooglePlayGamesID", self.check_game_services)
        self.guarded("Localization", self.check_localization)
        return self.problems

    def guarded(self, where, step):
        try:
            step()
        except (TypeError, AttributeError, KeyError) as error:
            # The field checks have already named the malformed value; this step cannot go further.
            self.problem(where, "could not be checked further: %s" % error)

    def check_catalogue(self, db):
        modes, items = {}, {}
        steps = [("modes", lambda: modes.update(self.check_modes(db))), ("maps", lambda: self.check_maps(db, modes)),
                 ("weapons", lambda: self.check_weapons(db, items)), ("armour", lambda: self.check_armor(db, items)),
                 ("skins", lambda: self.check_skins(db, items)), ("grenades", lambda: self.check_grenades(db, items)),
                 ("currencies", lambda: self.check_currencies(db)), ("store packs", lambda: self.check_purchases(db, items)),
                 ("level rewards", lambda: self.check_level_rewards(db)), ("tuning", lambda: self.check_tuning(db))]
        for name, step in steps:
            self.guarded("GameDataBase (%s)" % name, step)

    def check_modes(self, db):
        modes = self.records(db.get("modeDataList"), "ModeData", "GameDataBase.modeDataList")
        if not modes:
            self.problem("GameDataBase.modeDataList", "must list at least one mode")
        seen = {}
        for ref, mode in modes:
            self.use_key(mode.get("title"), ref + ".title")
            self.use_key(mode.get("description"), ref + ".description")
            mtype = mode.get("type")
            if mtype in seen:
                self.problem(ref, "repeats the mode type %s of %s; lookups by type would never find it" % (mtype, seen[mtype]))
            seen[mtype] = ref
            if mtype != "FreePlay" and isinstance(mode.get("matchTime"), int) and mode["matchTime"] <= 0:
                self.problem(ref, "a timed mode needs a matchTime above 0")
            rows = [("matchRewards", r) for r in mode.get("matchRewards") or [] if isinstance(r, dict)]
            rows += [("loserRewards", r) for r in mode.get("loserRewards") or [] if isinstance(r, dict)]
            if isinstance(mode.get("defaultReward"), dict):
                rows.append(("defaultReward", mode["defaultReward"]))
            for list_name, row in rows:
                amounts = [row.get(f) for f in ("goldRewad", "diamondReward", "expReward")]
                if any(isinstance(a, int) and a < 0 for a in amounts):
                    self.problem(ref + "." + list_name, "reward amounts cannot be negative")
                place = row.get("placeToReach")
                if list_name != "defaultReward" and isinstance(place, dict) and not 1 <= place.get("x", 0) <= place.get("y", 0):
                    self.problem(ref + "." + list_name, "placeToReach %r must satisfy 1 <= x <= y" % (place,))
        return dict(modes)

    @staticmethod
    def covered(rows, place):
        return any(isinstance(r, dict) and isinstance(r.get("placeToReach"), dict)
                   and r["placeToReach"].get("x", 0) <= place <= r["placeToReach"].get("y", -1) for r in rows)

    def check_maps(self, db, modes):
        maps = self.records(db.get("mapsDataList"), "MapData", "GameDataBase.mapsDataList")
        if len(maps) < MIN_MAPS:
            self.problem("GameDataBase.mapsDataList", "has %d maps, at least %d are needed" % (len(maps), MIN_MAPS))
        names = {}
        capacity = {}  # mode resource -> largest room that plays it
        for ref, m in maps:
            self.use_key(m.get("mapName"), ref + ".mapName")
            name = m.get("mapName")
            if name in names:
                self.problem(ref, "has the same mapName as %s, so both would meet in the same sessions" % names[name])
            names[name] = ref
            players, bots = m.get("maxPlayersCount"), m.get("maxBotsCount")
            if isinstance(players, int) and not 2 <= players <= 255:
                self.problem(ref, "maxPlayersCount must be within 2..255")
            if isinstance(bots, int) and not 0 <= bots <= 255:
                self.problem(ref, "maxBotsCount must be within 0..255")
            if isinstance(players, int) and isinstance(bots, int) and bots > players:
                self.problem(ref, "maxBotsCount %d is above maxPlayersCount %d" % (bots, players))
            listed = m.get("avaliableModes") if isinstance(m.get("avaliableModes"), list) else []
            if not listed:
                self.problem(ref, "offers no mode")
            for mode_ref in listed:
                if not isinstance(mode_ref, str) or mode_ref not in self.files:
                    self.problem(ref, "references a missing record %r" % (mode_ref,))
                elif mode_ref not in modes:
                    self.problem(ref, "offers %r, which is not a mode of modeDataList" % (mode_ref,))
                elif isinstance(players, int):
                    capacity[mode_ref] = max(capacity.get(mode_ref, 0), players)
            if len(set(map(str, listed))) != len(listed):
                self.problem(ref, "lists a mode twice")
        for ref, mode in modes.items():
            if mode.get("enable") and ref not in capacity:
                self.problem(ref, "is enabled, but no map offers it")
            places = capacity.get(ref, 0)
            for list_name in ["matchRewards"] + (["loserRewards"] if mode.get("type") == "TeamMatch" else []):
                rows = mode.get(list_name) or []
                missing = [p for p in range(1, places + 1) if not self.covered(rows, p)]
                if missing:
                    self.problem(ref + "." + list_name, "has no row for places %s (rooms of %d players play it)" % (missing, places))

    def check_item(self, ref, item, items):
        self.use_key(item.get("title"), ref + ".title")
        item_id = item.get("id")
        if not item_id:
            self.problem(ref, "needs a non-empty id")
        elif item_id in items:
            self.problem(ref, "has the id %r of %s; owned items are kept by id, so ids must be unique" % (item_id, items[item_id]))
        else:
            items[item_id] = ref
        price = item.get("currencyData")
        if isinstance(price, dict) and isinstance(price.get("amount"), int) and price["amount"] < 0:
            self.problem(ref, "a price cannot be negative")

    @staticmethod
    def price_key(item):
        price = item.get("currencyData") or {}
        order = {"GOLD": 0, "DIAMOND": 1, "KEYS": 1}
        return (order.get(price.get("type"), 2), price.get("amount", 0))

    def check_order(self, where, entries, strength, what):
        """Lists are ordered weaker first, and the arsenal's price order must keep that order."""
        for (prev_ref, prev), (ref, cur) in zip(entries, entries[1:]):
            a, b = strength(prev), strength(cur)
            if None in a + b:
                continue
            if any(y < x for x, y in zip(a, b)) or a == b:
                self.problem(where, "%s is not stronger than %s before it (%s %s vs %s)" % (ref, prev_ref, what, b, a))
        prices = [self.price_key(item) for _, item in entries]
        if len(set(prices)) != len(prices):
            self.problem(where, "two records have the same price, which leaves their order in the arsenal to chance")
        sorted_refs = [ref for ref, _ in sorted(entries, key=lambda e: self.price_key(e[1]))]
        if sorted_refs != [ref for ref, _ in entries]:
            self.problem(where, "the arsenal sorts by price to %s, which differs from the list order" % sorted_refs)

    def check_weapons(self, db, items):
        for list_name, wtype, minimum in WEAPON_LISTS:
            where = "GameDataBase." + list_name
            weapons = self.records(db.get(list_name), "WeaponData", where)
            if len(weapons) < minimum:
                self.problem(where, "has %d weapons, at least %d are needed" % (len(weapons), minimum))
            for i, (ref, w) in enumerate(weapons):
                self.check_item(ref, w, items)
                if w.get("type") != wtype:
                    self.problem(ref, "is in %s but its type is %r" % (list_name, w.get("type")))
                if i == 0 and w.get("isLocked") is not False:
                    self.problem(ref, "is the default %s weapon and must not be locked" % wtype)
                self.check_weapon(ref, w, wtype)

            def strength(w):
                dmg, rate = w.get("damage"), w.get("fireRate")
                if not isinstance(dmg, int) or not isinstance(rate, (int, float)) or rate <= 0:
                    return (None, None)
                return (dmg, round(dmg / rate, 6))
            self.check_order(where, weapons, strength, "damage and damage per second")

    def check_weapon(self, ref, w, wtype):
        num = lambda name: w.get(name) if isinstance(w.get(name), (int, float)) and not isinstance(w.get(name), bool) else None
        if num("fireRate") is not None and num("fireRate") <= 0:
            self.problem(ref, "fireRate must be above 0 seconds")
        if num("zoom") is not None and num("zoom") < 1:
            self.problem(ref, "zoom divides the field of view and must be at least 1")
        if num("damage") is not None and num("damage") <= 0:
            self.problem(ref, "damage must be above 0")
        if num("distance") is not None and num("distance") <= 0:
            self.problem(ref, "distance must be above 0")
        if wtype == "Melee":
            if w.get("projectile") is not None:
                self.problem(ref, "a melee weapon fires no projectile")
            if not w.get("unlimitAmmo") and (num("maxAmmo") or 0) <= 0:
                self.problem(ref, "a melee weapon without ammunition must have unlimitAmmo, or it can never strike")
            return
        projectile = self.record(w.get("projectile"), "ProjectileData", ref + ".projectile") if w.get("projectile") else None
        if projectile is None:
            self.problem(ref, "a ranged weapon needs a projectile")
        else:
            expected = "Missile" if wtype == "RocketLauncher" else "Bullet"
            if projectile.get("type") != expected:
                self.problem(ref, "a %s should fire a %s, not a %r" % (wtype, expected, projectile.get("type")))
        if num("speed") is not None and num("speed") <= 0:
            self.problem(ref, "a projectile launched at speed %s never leaves the muzzle" % num("speed"))
        if not w.get("unlimitAmmo"):
            if (num("maxAmmo") or 0) <= 0:
                self.problem(ref, "maxAmmo must be above 0 unless the weapon has unlimitAmmo")
            if num("reloadDuration") is not None and num("reloadDuration") <= 0:
                self.problem(ref, "reloadDuration must be above 0")
        if wtype == "SniperRifle" and not w.get("scopeSprite"):
            self.problem(ref, "a sniper rifle aims through a scope and needs a scopeSprite")
        if not w.get("attackFx"):
            self.problem(ref, "has no attackFx; every shot would log a warning")
        spread = w.get("spread")
        if isinstance(spread, dict) and any(isinstance(v, (int, float)) and not 0 <= v <= 0.5 for v in spread.values()):
            self.problem(ref, "spread is a screen fraction and must be within 0..0.5")

    def check_armor(self, db, items):
        for list_name, part in ARMOR_LISTS:
            where = "GameDataBase." + list_name
            pieces = self.records(db.get(list_name), "ArmorData", where)
            if len(pieces) < MIN_ARMOR_PER_PART:
                self.problem(where, "has %d pieces, at least %d are needed" % (len(pieces), MIN_ARMOR_PER_PART))
            for i, (ref, a) in enumerate(pieces):
                self.check_item(ref, a, items)
                if a.get("type") != part:
                    self.problem(ref, "is in %s but covers %r" % (list_name, a.get("type")))
                if i == 0 and a.get("isLocked") is not False:
                    self.problem(ref, "is the default %s armour and must not be locked" % part)
                if isinstance(a.get("defense"), (int, float)) and not 0 <= a["defense"] < 1:
                    self.problem(ref, "defense must be within 0..1")
            self.check_order(where, pieces, lambda a: (a.get("defense") if isinstance(a.get("defense"), (int, float)) else None,),
                             "defense")

    def check_skins(self, db, items):
        categories = self.records(db.get("skinDataList"), "SkinCategoryData", "GameDataBase.skinDataList")
        if len(categories) < MIN_SKIN_CATEGORIES:
            self.problem("GameDataBase.skinDataList", "has %d categories, at least %d are needed" % (len(categories), MIN_SKIN_CATEGORIES))
        for c, (cref, cat) in enumerate(categories):
            self.use_key(cat.get("SkinCategory"), cref + ".SkinCategory")
            textures = cat.get("skinsList") if isinstance(cat.get("skinsList"), list) else []
            skins = self.records(cat.get("skinsDataList"), "SkinData", cref + ".skinsDataList")
            if len(skins) < MIN_SKINS_PER_CATEGORY:
                self.problem(cref, "has %d skins, at least %d are needed" % (len(skins), MIN_SKINS_PER_CATEGORY))
            indices = {}
            for ref, s in skins:
                self.check_item(ref, s, items)
                if s.get("SkinCategory") != cref:
                    self.problem(ref, "is listed by %s but names %r as its category" % (cref, s.get("SkinCategory")))
                index = s.get("SkinIndex")
                if isinstance(index, int):
                    if not 0 <= index < len(textures):
                        self.problem(ref, "SkinIndex %d is outside the %d textures of %s" % (index, len(textures), cref))
                    if index in indices:
                        self.problem(ref, "shares SkinIndex %d with %s" % (index, indices[index]))
                    indices[index] = ref
                if c == 0 and index == 1 and s.get("isLocked") is not False:
                    self.problem(ref, "is the look of a new profile (category 0, skin 1) and must not be locked")
            if c == 0 and 1 not in indices:
                self.problem(cref, "needs a skin with SkinIndex 1: it is the look of a new profile")

    def check_grenades(self, db, items):
        grenades = self.records(db.get("grenadeDataList"), "GrenadeData", "GameDataBase.grenadeDataList")
        if not grenades:
            self.problem("GameDataBase.grenadeDataList", "must hold the characters' grenade")
            return
        if grenades[0][1].get("id") != GRENADE_ID:
            self.problem(grenades[0][0], "is the grenade every character carries and must have the id %r" % GRENADE_ID)
        for ref, g in grenades:
            self.use_key(g.get("title"), ref + ".title")
            if g.get("id") in items:
                self.problem(ref, "has the id %r of %s" % (g.get("id"), items[g.get("id")]))
            projectile = self.record(g.get("projectile"), "ProjectileData", ref + ".projectile")
            if projectile is not None and projectile.get("type") != "Grenade":
                self.problem(ref, "throws a %r projectile instead of a Grenade" % projectile.get("type"))
            if isinstance(g.get("speed"), int) and g["speed"] <= 0:
                self.problem(ref, "speed must be above 0")
        for ref, p in self.files.items():
            if self.kinds.get(ref) == "ProjectileData" and isinstance(p, dict) and p.get("type") in ("Missile", "Grenade"):
                if isinstance(p.get("damageArea"), (int, float)) and p["damageArea"] <= 0:
                    self.problem(ref, "an exploding projectile needs a damageArea above 0")
                if isinstance(p.get("lifeTime"), (int, float)) and p["lifeTime"] <= 0:
                    self.problem(ref, "an exploding projectile needs a lifeTime above 0")

    def check_currencies(self, db):
        found = {}
        for ref, c in self.records(db.get("currencyList"), "CurrencyData", "GameDataBase.currencyList"):
            if c.get("type") in found:
                self.problem(ref, "repeats the currency %s of %s" % (c.get("type"), found[c.get("type")]))
            found[c.get("type")] = ref
            if isinstance(c.get("initAmount"), int) and c["initAmount"] < 0:
                self.problem(ref, "a starting amount cannot be negative")
        for ctype in ENUMS["CurrencyType"]:
            if ctype not in found:
                self.problem("GameDataBase.currencyList", "has no record for %s (its icon lookup would fail)" % ctype)

    def check_purchases(self, db, items):
        products = {}
        # The gold and diamond tabs sell packs of their own currency (a pack grants its first entry).
        main_currency = {"goldPurchaseList": "GOLD", "diamondPurchaseList": "DIAMOND"}
        for list_name in ["goldPurchaseList", "diamondPurchaseList", "offersPurchaseList", "moneysPurchaseList"]:
            for ref, p in self.records(db.get(list_name), "PurchaseData", "GameDataBase." + list_name):
                self.check_pack(ref, p)
                contents = p.get("currencyData")
                first = contents[0] if isinstance(contents, list) and contents and isinstance(contents[0], dict) else {}
                if list_name in main_currency and first.get("type") not in (None, main_currency[list_name]):
                    self.problem(ref, "is in %s but grants %r" % (list_name, first.get("type")))
                pid = p.get("id")
                if pid in products or pid in items:
                    self.problem(ref, "has the product id %r of %s" % (pid, products.get(pid) or items.get(pid)))
                products[pid] = ref
        video = self.record(db.get("rewardVideoData"), "PurchaseData", "GameDataBase.rewardVideoData")
        if video is not None:
            self.check_pack(db["rewardVideoData"], video)

    def check_pack(self, ref, pack):
        self.use_key(pack.get("title"), ref + ".title")
        contents = pack.get("currencyData")
        if not isinstance(contents, list) or not contents:
            self.problem(ref, "a pack must contain at least one currency")
        elif isinstance(contents[0], dict) and isinstance(contents[0].get("amount"), int) and contents[0]["amount"] <= 0:
            self.problem(ref, "the pack's main amount must be above 0")

    def check_level_rewards(self, db):
        doc = self.record(db.get("levelRewardsData"), "LevelRewardsData", "GameDataBase.levelRewardsData")
        if doc is None:
            return
        seen = set()
        for i, row in enumerate(doc.get("levelRewardData") or []):
            where = "%s.levelRewardData[%d]" % (db["levelRewardsData"], i)
            if not isinstance(row, dict):
                continue
            level = row.get("reachLevel")
            if level in seen:
                self.problem(where, "repeats level %r; only the first row of a level is paid" % level)
            seen.add(level)
            if isinstance(level, int) and level < 1:
                self.problem(where, "levels start at 1")
            for reward in row.get("rewards") or []:
                if isinstance(reward, dict):
                    if reward.get("rewardType") not in ("GOLD", "DIAMOND"):
                        self.problem(where, "the level-up dialog pays only GOLD and DIAMOND, not %r" % reward.get("rewardType"))
                    if isinstance(reward.get("reward"), int) and reward["reward"] <= 0:
                        self.problem(where, "a reward must be above 0")

    def check_tuning(self, db):
        nicks = db.get("botNickList") if isinstance(db.get("botNickList"), list) else []
        if len(nicks) < MIN_BOT_NICKS:
            self.problem("GameDataBase.botNickList", "has %d nicks, at least %d are needed" % (len(nicks), MIN_BOT_NICKS))
        if len(set(map(str, nicks))) != len(nicks):
            self.problem("GameDataBase.botNickList", "repeats a nick")
        for nick in nicks:
            if isinstance(nick, str) and (not nick.strip() or nick != nick.strip() or len(nick) > MAX_NICK_LENGTH):
                self.problem("GameDataBase.botNickList", "%r must be 1..%d characters without outer blanks" % (nick, MAX_NICK_LENGTH))
        base, cap = db.get("baseDamage"), db.get("capDamage")
        if isinstance(base, dict) and isinstance(cap, dict):
            for part, cap_name in zip(SCHEMAS["BaseDamage"], SCHEMAS["CapDamage"]):
                b, c = base.get(part), cap.get(cap_name)
                if not isinstance(b, (int, float)) or not isinstance(c, dict):
                    continue
                lo, hi = c.get("x"), c.get("y")
                if not isinstance(lo, (int, float)) or not isinstance(hi, (int, float)):
                    continue
                if not 0 <= lo <= hi:
                    self.problem("GameDataBase.capDamage." + cap_name, "needs 0 <= x <= y")
                elif not lo <= b <= hi:
                    self.problem("GameDataBase.baseDamage." + part, "%s lies outside its cap %s..%s" % (b, lo, hi))
        fire = db.get("fireData")
        if isinstance(fire, dict):
            for name in ["maxPossibleTargetDistanceDetection", "aimHelperValue", "maxAimingTime", "autoAimAngle", "aimIterations"]:
                if isinstance(fire.get(name), (int, float)) and fire[name] <= 0:
                    self.problem("GameDataBase.fireData." + name, "must be above 0")
            if isinstance(fire.get("autoAimAngle"), (int, float)) and fire["autoAimAngle"] > 90:
                self.problem("GameDataBase.fireData.autoAimAngle", "is a half-angle in degrees and must not exceed 90")
        if isinstance(db.get("weaponSpreadEffect"), (int, float)) and db["weaponSpreadEffect"] < 0:
            self.problem("GameDataBase.weaponSpreadEffect", "cannot be negative")

    def check_settings(self, settings, db):
        modes = db.get("modeDataList") if isinstance(db.get("modeDataList"), list) else []
        maps = db.get("mapsDataList") if isinstance(db.get("mapsDataList"), list) else []
        test_map, test_mode = settings.get("testMapData"), settings.get("testModeData")
        if test_map is not None and test_map not in maps:
            self.problem("GameSettings.testMapData", "%r is not a map of the catalogue" % (test_map,))
        if test_mode is not None and test_mode not in modes:
            self.problem("GameSettings.testModeData", "%r is not a mode of the catalogue" % (test_mode,))
        elif test_map in maps and test_mode is not None:
            offered = (self.files.get(test_map) or {}).get("avaliableModes") or []
            if test_mode not in offered:
                self.problem("GameSettings", "the test map does not offer the test mode")
        for name in ["pingDisconnect", "afkTimeDisconnect"]:
            if isinstance(settings.get(name), int) and settings[name] <= 0:
                self.problem("GameSettings." + name, "must be above 0")
        # Seconds of round trip: a connection this slow is dropped by the transport long before.
        if isinstance(settings.get("pingDisconnect"), int) and settings["pingDisconnect"] > 30:
            self.problem("GameSettings.pingDisconnect", "is in seconds; above 30 it can never be reached")
        for name in ["webSiteUrl", "storePageUrl", "networkingTermsUrl", "analyticsTermsUrl", "advertisingTermsUrl"]:
            value = settings.get(name)
            if isinstance(value, str) and not value.startswith("https://"):
                self.problem("GameSettings." + name, "must be an https:// address")

    def check_rewards(self):
        self.use_key("{0} Day", "the daily rewards")
        self.use_key("{0} Min", "the timed rewards")
        daily = self.files.get("Data/Rewards/DailyRewards")
        if isinstance(daily, dict) and isinstance(daily.get("dataList"), list):
            rows = daily["dataList"]
            if len(rows) < MIN_DAILY_REWARDS:
                self.problem("Data/Rewards/DailyRewards", "has %d days, at least %d are needed" % (len(rows), MIN_DAILY_REWARDS))
            for i, row in enumerate(rows):
                where = "Data/Rewards/DailyRewards.dataList[%d]" % i
                if isinstance(row, dict) and row.get("day") != i + 1:
                    self.problem(where, "must be day %d: the chain is taken in list order, day by day" % (i + 1))
                self.check_reward_value(row, where)
        timed = self.files.get("Data/Rewards/TimeRewards")
        if isinstance(timed, dict) and isinstance(timed.get("dataList"), list):
            rows = timed["dataList"]
            if len(rows) < MIN_TIME_REWARDS:
                self.problem("Data/Rewards/TimeRewards", "has %d entries, at least %d are needed" % (len(rows), MIN_TIME_REWARDS))
            last = -1
            for i, row in enumerate(rows):
                where = "Data/Rewards/TimeRewards.dataList[%d]" % i
                self.check_reward_value(row, where)
                time = row.get("timeOfReward") if isinstance(row, dict) else None
                if not isinstance(time, dict) or not all(isinstance(time.get(k), int) for k in "xyz"):
                    continue
                if time["x"] < 0 or not 0 <= time["y"] < 60 or not 0 <= time["z"] < 60:
                    self.problem(where, "timeOfReward must be hours >= 0, minutes and seconds in 0..59")
                seconds = (time["x"] * 60 + time["y"]) * 60 + time["z"]
                if seconds <= last:
                    self.problem(where, "must wait longer than the entry before")
                last = seconds
        box = self.files.get("Data/Rewards/RewardBox")
        if isinstance(box, dict):
            if any(isinstance(box.get(k), int) and box[k] < 0 for k in ("delayInHours", "delayInMinutes", "delayInSeconds")) \
                    or any(isinstance(box.get(k), int) and box[k] > 59 for k in ("delayInMinutes", "delayInSeconds")):
                self.problem("Data/Rewards/RewardBox", "the delay must be hours >= 0, minutes and seconds in 0..59")
            reward = box.get("reward")
            if isinstance(reward, dict) and isinstance(reward.get("amount"), int) and reward["amount"] <= 0:
                self.problem("Data/Rewards/RewardBox", "the reward must be above 0")

    def check_catalogue_item(self, ref, where):
        if isinstance(ref, str) and ref and self.kinds.get(ref) not in ITEM_KINDS:
            self.problem(where, "%r is not a weapon, armour or skin of the catalogue" % ref)
        elif isinstance(ref, str) and isinstance(self.files.get(ref), dict) and self.files[ref].get("isLocked") is False:
            self.problem(where, "%r is free for everyone; a prize or an offer must be an item to own" % ref)

    def check_lucky_box(self):
        ref = "Data/LuckyBox/LuckyBox"
        box = self.files.get(ref)
        if not isinstance(box, dict):
            return
        if any(isinstance(box.get(k), int) and box[k] < 0 for k in ("commonKeyCost", "rareKeyCost", "epicKeyCost")):
            self.problem(ref, "a key price cannot be negative")
        timer = box.get("commonChestTimer") or {}
        if any(isinstance(timer.get(k), int) and timer[k] < 0 for k in timer) or any(
                isinstance(timer.get(k), int) and timer[k] > 59 for k in ("rewardDelayInMinutes", "rewardDelayInSeconds")):
            self.problem(ref + ".commonChestTimer", "the delay must be hours >= 0, minutes and seconds in 0..59")
        roll = box.get("rollData") or {}
        if all(isinstance(roll.get(k), (int, float)) for k in SCHEMAS["RollData"]):
            if roll["velocity"] <= 0 or not 0 < roll["minVelocity"] <= roll["velocity"]:
                self.problem(ref + ".rollData", "needs 0 < minVelocity <= velocity, or the strip never moves")
            if roll["beginSlowingDistance"] < 0 or roll["endSlowingDistance"] < 0 or roll["totalDistance"] <= 0:
                self.problem(ref + ".rollData", "the zones must be 0 or more and the total distance above 0")
        for pool in ("_commonRewards", "_rareRewards", "_epicRewards"):
            rows = box.get(pool)
            if not isinstance(rows, list):
                continue
            where = "%s.%s" % (ref, pool)
            if not any(isinstance(r, dict) and r.get("arsenalReward") for r in rows):
                self.problem(where, "has no item entry, so the box can never be opened")
            elif not (isinstance(rows[-1], dict) and rows[-1].get("arsenalReward")):
                self.problem(where, "ends with currency entries; their weight is never drawn and the box gives the keys back")
            for i, row in enumerate(rows):
                if not isinstance(row, dict):
                    continue
                at = "%s[%d]" % (where, i)
                if isinstance(row.get("probability"), (int, float)) and row["probability"] <= 0:
                    self.problem(at, "a weight must be above 0")
                if row.get("arsenalReward"):
                    self.check_catalogue_item(row["arsenalReward"], at)
                elif isinstance(row.get("currencyReward"), dict) and isinstance(row["currencyReward"].get("amount"), int) \
                        and row["currencyReward"]["amount"] <= 0:
                    self.problem(at, "a currency reward must be above 0")

    def check_offers(self):
        ref = "Data/Offers/Offers"
        offers = self.files.get(ref)
        if not isinstance(offers, dict) or not isinstance(offers.get("dataList"), list):
            return
        if isinstance(offers.get("gameSessionsToShow"), int) and offers["gameSessionsToShow"] < 1:
            self.problem(ref, "gameSessionsToShow must be 1 or more")
        if not offers["dataList"]:
            self.problem(ref, "needs at least one offer")
        for i, row in enumerate(offers["dataList"]):
            if not isinstance(row, dict):
                continue
            at = "%s.dataList[%d]" % (ref, i)
            self.check_catalogue_item(row.get("rewardItem"), at)
            if isinstance(row.get("discount"), (int, float)) and not 0 <= row["discount"] < 1:
                self.problem(at, "the discount must be a fraction in [0, 1)")
            time = row.get("offerTime")
            if isinstance(time, dict) and all(isinstance(time.get(k), int) for k in "xyz"):
                if time["x"] < 0 or not 0 <= time["y"] < 60 or not 0 <= time["z"] < 60 or time["x"] + time["y"] + time["z"] == 0:
                    self.problem(at, "offerTime must be hours >= 0, minutes and seconds in 0..59, and not zero")

    def check_goals(self, ref, data_field, targets, minimum):
        """Quest and achievement lists: sizes, every target, unique descriptions, rewards above 0. The rows' data."""
        doc = self.files.get(ref)
        if not isinstance(doc, dict) or not isinstance(doc.get("dataList"), list):
            return []
        rows = [(i, r) for i, r in enumerate(doc["dataList"]) if isinstance(r, dict) and isinstance(r.get(data_field), dict)]
        if len(doc["dataList"]) < minimum:
            self.problem(ref, "has %d rows, at least %d are needed" % (len(doc["dataList"]), minimum))
        seen = {}
        for i, row in rows:
            where = "%s.dataList[%d]" % (ref, i)
            data = row[data_field]
            description = data.get("description")
            self.use_key(description, where)
            if description in seen:
                self.problem(where, "repeats the description of row %d: the description is the row's identity" % seen[description])
            seen.setdefault(description, i)
            if isinstance(data.get("valueToReach"), int) and data["valueToReach"] <= 0:
                self.problem(where, "valueToReach must be above 0, or the goal is reached at once")
            reward = row.get("reward")
            if isinstance(reward, dict) and isinstance(reward.get("amount"), int) and reward["amount"] <= 0:
                self.problem(where, "a reward must be above 0")
        present = {row[data_field].get("target") for _, row in rows}
        for target in targets:
            if target not in present:
                self.problem(ref, "has no row for the target %r" % target)
        return [row[data_field] for _, row in rows]

    def check_quests_and_achievements(self):
        self.use_key("Completed!", "the quest and achievement rows")
        self.check_goals("Data/Quests/Quests", "questData", ENUMS["QuestTarget"], MIN_QUESTS)
        achievements = self.check_goals("Data/Achievements/Achievements", "achievementData", ENUMS["AchievementTarget"],
                                        MIN_ACHIEVEMENTS)
        named = set()
        for data in achievements:
            self.use_key(data.get("tittle"), "Data/Achievements/Achievements")
            constant = data.get("achievement_string")
            if constant and constant not in GAME_SERVICES_IDS:
                self.problem("Data/Achievements/Achievements", "achievement_string %r is not a GooglePlayGamesID constant" % constant)
            named.add(constant)
        if achievements:
            for constant in PROFILE_ACHIEVEMENTS:
                if constant not in named:
                    self.problem("Data/Achievements/Achievements", "lists no achievement for %r, which the profile reports" % constant)

    def check_reward_value(self, row, where):
        if isinstance(row, dict) and isinstance(row.get("rewardValue"), int) and row["rewardValue"] <= 0:
            self.problem(where, "a reward must be above 0")

    def check_game_services(self):
        ids = self.files.get("GooglePlayGamesID")
        if not isinstance(ids, dict):
            self.problem("GooglePlayGamesID.json", "is missing or not an object")
            return
        for name in GAME_SERVICES_IDS:
            if not isinstance(ids.get(name), str) or not ids[name]:
                self.problem("GooglePlayGamesID", "lacks the identifier %r" % name)
        for name in ids:
            if name not in GAME_SERVICES_IDS:
                self.problem("GooglePlayGamesID", "has an unknown constant %r" % name)
        values = [v for v in ids.values() if isinstance(v, str)]
        if len(set(values)) != len(values):
            self.problem("GooglePlayGamesID", "two constants share one identifier")

    # ---------------------------------------------------------------- translations
    def check_localization(self):
        for key in CODE_KEYS:
            self.use_key(key, "the game's code")
        for part in ENUMS["BodyPartType"]:
            self.use_key(part, "the arsenal's armour tabs")
        for name in GAME_SERVICES_IDS:
            if not name.startswith("event_"):
                self.use_key(name, "the game-services views")
        doc = self.files.get("Localization")
        where = "Localization"
        if not isinstance(doc, dict) or not isinstance(doc.get("LocalizationItems"), list):
            self.problem(where, "must be an object holding the list LocalizationItems")
            return
        table = {}
        for i, item in enumerate(doc["LocalizationItems"]):
            at = "%s.LocalizationItems[%d]" % (where, i)
            if not isinstance(item, dict) or set(item) != {"Key", "LocalizationStrings"} or not isinstance(item["Key"], str) \
                    or not isinstance(item["LocalizationStrings"], list):
                self.problem(at, "must be {\"Key\": string, \"LocalizationStrings\": list}")
                continue
            key = item["Key"]
            for entry in item["LocalizationStrings"]:
                if not isinstance(entry, dict) or set(entry) != {"Language", "Text"} or not all(isinstance(v, str) for v in entry.values()):
                    self.problem(at, "%r: a translation must be {\"Language\": string, \"Text\": string}" % key)
                    continue
                lang = entry["Language"]
                if lang not in LANGUAGE_NAMES:
                    self.problem(at, "%r: unknown language name %r" % (key, lang))
                texts = table.setdefault(lang, {})
                if key in texts:
                    self.problem(at, "%r is translated twice into %s" % (key, lang))
                texts[key] = entry["Text"]
        all_keys = set()
        for texts in table.values():
            all_keys.update(texts)
        for lang in REQUIRED_LANGUAGES:
            texts = table.get(lang, {})
            for key in sorted(all_keys):
                if not texts.get(key, "").strip():
                    self.problem(where, "%r has no %s text" % (key, lang))
        for key, used_at in sorted(self.keys_used.items()):
            if key not in all_keys:
                self.problem(where, "lacks the key %r used by %s" % (key, used_at))
        placeholder = re.compile(r"\{\d+(?::[^}]*)?\}")
        english = table.get("English", {})
        for lang, texts in table.items():
            for key, text in texts.items():
                if key in english and sorted(placeholder.findall(text)) != sorted(placeholder.findall(english[key])):
                    self.problem(where, "%r in %s has other placeholders than in English" % (key, lang))
                if text != text.strip():
                    self.problem(where, "%r in %s starts or ends with blanks" % (key, lang))


class CommandLine(argparse.ArgumentParser):
    """Refuses a wrong command line with one line on stderr and status 2 (argparse adds the usage)."""

    def error(self, message):
        self.exit(2, "%s: %s (see --help)\n" % (self.prog, message))


def main(argv=None):
    parser = CommandLine(description="Check the game's catalogue and translation document.")
    parser.add_argument("--root", default=DEFAULT_ROOT, help="resource folder to check (default: assets/Resources)")
    parser.add_argument("--list-assets", action="store_true",
                        help="also print every picture, sound and template the records name (what the generators must produce)")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.root):
        print("no such folder: " + args.root, file=sys.stderr)
        return 2
    checker = Checker(args.root)
    problems = checker.run()
    for line in problems:
        print(line)
    if args.list_assets:
        for name in sorted(checker.assets):
            print("asset " + name)
    counted = {}
    for kind in checker.kinds.values():
        counted[kind] = counted.get(kind, 0) + 1
    summary = ", ".join("%d %s" % (n, k) for k, n in sorted(counted.items()))
    print("%s: %d problem(s); checked %s" % (args.root, len(problems), summary or "nothing"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
