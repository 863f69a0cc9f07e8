"""Faults the content check must catch, each applied to a copy of the real resources.

    python3 -m unittest discover -s tools/content-check
"""

import contextlib
import io
import json
import os
import shutil
import tempfile
import unittest

import check_content


def edit(rel, change):
    """A fault: load the JSON document `rel`, let `change` modify it in place, write it back."""
    def apply(root):
        path = os.path.join(root, rel + ".json")
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        change(doc)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False)
    return apply


def loc_text(key, lang, text):
    def change(doc):
        for item in doc["LocalizationItems"]:
            if item["Key"] == key:
                for entry in item["LocalizationStrings"]:
                    if entry["Language"] == lang:
                        entry["Text"] = text
    return edit("Localization", change)


def loc_drop(key, lang=None):
    def change(doc):
        for item in doc["LocalizationItems"]:
            if item["Key"] == key:
                item["LocalizationStrings"] = [e for e in item["LocalizationStrings"] if lang and e["Language"] != lang]
        doc["LocalizationItems"] = [i for i in doc["LocalizationItems"] if i["LocalizationStrings"]]
    return edit("Localization", change)


def swap(list_name, a, b):
    def change(db):
        db[list_name][a], db[list_name][b] = db[list_name][b], db[list_name][a]
    return edit("GameDataBase", change)


def set_field(rel, **fields):
    return edit(rel, lambda doc: doc.update(fields))


def write_raw(rel, text):
    def apply(root):
        with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
            f.write(text)
    return apply


FAULTS = [
    # (what goes wrong, fault, words the report must contain)
    ("a record that does not parse", write_raw("Data/Map/Quarry.json", '{"mapName": "Quarry",'), "does not parse"),
    ("more bots than room places", set_field("Data/Map/Quarry", maxBotsCount=11), "maxBotsCount 11 is above maxPlayersCount 10"),
    ("a map offering a mode that does not exist", edit("Data/Map/Canyon", lambda m: m["avaliableModes"].append("Data/Mode/KingOfTheHill")),
     "missing record 'Data/Mode/KingOfTheHill'"),
    ("a map offering a mode left out of the catalogue",
     edit("GameDataBase", lambda db: db["modeDataList"].remove("Data/Mode/FlagCapture")), "not a mode of modeDataList"),
    ("a mode type used twice", set_field("Data/Mode/DuelMatch", type="DeathMatch"), "repeats the mode type DeathMatch"),
    ("reward rows that leave the last places of a full room unpaid",
     edit("Data/Mode/DeathMatch", lambda m: m["matchRewards"].pop()), "has no row for places [13, 14, 15, 16]"),
    ("a misspelled field", edit("Data/Mode/TeamMatch", lambda m: m.update(matchTimes=m.pop("matchTime"))), "unknown field 'matchTimes'"),
    ("an enumeration value stored by a wrong name", set_field("Data/Weapon/ar_ranger", type="Rifle"), "'Rifle' is not a WeaponType"),
    ("a stronger weapon before a weaker one", swap("assaultRifleWeaponDataList", 1, 2), "is not stronger than"),
    ("two armour pieces at one price", edit("Data/Armor/torso_plate_carrier", lambda a: a["currencyData"].update(amount=600)),
     "the same price"),
    ("a price order that shuffles the arsenal", edit("Data/Weapon/pistol_warden_45", lambda w: w["currencyData"].update(amount=2000)),
     "sorts by price"),
    ("a weapon file left out of every list", lambda root: shutil.copy(os.path.join(root, "Data/Weapon/ar_ranger.json"),
                                                                       os.path.join(root, "Data/Weapon/ar_ranger_mk2.json")),
     "Data/Weapon/ar_ranger_mk2: is not referenced"),
    ("a weapon in the list of another type", edit("GameDataBase", lambda db: db["pistolsWeaponDataList"].append("Data/Weapon/ar_warlord")),
     "is in pistolsWeaponDataList but its type is 'AssaultRifle'"),
    ("too few sniper rifles", edit("GameDataBase", lambda db: db.update(sniperRifleWeaponDataList=db["sniperRifleWeaponDataList"][:2])),
     "has 2 weapons, at least 3 are needed"),
    ("a sniper rifle without a scope", set_field("Data/Weapon/sr_phantom", scopeSprite=None), "needs a scopeSprite"),
    ("a rifle with nothing to fire", set_field("Data/Weapon/ar_tempest", projectile=None), "needs a projectile"),
    ("a zoom that would divide the field of view by zero", set_field("Data/Weapon/pistol_viper_p9", zoom=0), "zoom divides"),
    ("a locked default weapon", set_field("Data/Weapon/melee_combat_knife", isLocked=True), "must not be locked"),
    ("two items sharing an owned-item id", set_field("Data/Armor/head_combat_helmet", id="ar_ranger"), "ids must be unique"),
    ("too few armour pieces", edit("GameDataBase", lambda db: db.update(legsArmorDataList=db["legsArmorDataList"][:2])),
     "has 2 pieces, at least 3"),
    ("a skin pointing past its textures", set_field("Data/Skin/skin_legends_3", SkinIndex=9), "outside the 4 textures"),
    ("a rocket with no blast radius", set_field("Data/Projectile/missile_rocket", damageArea=0), "needs a damageArea above 0"),
    ("a damage curve running backwards in time",
     edit("Data/Projectile/grenade_f1", lambda p: p["damageCurve"].reverse()), "times must rise"),
    ("the characters' grenade renamed", set_field("Data/Grenade/grenade_data_f1", id="grenade_f2"), "must have the id 'grenade_data_f1'"),
    ("a currency without a record", edit("GameDataBase", lambda db: db["currencyList"].pop()), "no record for KEYS"),
    ("a level reward the dialog would not pay",
     edit("Data/LevelRewards/LevelRewards", lambda d: d["levelRewardData"][0]["rewards"].append({"rewardType": "KEYS", "reward": 2})),
     "pays only GOLD and DIAMOND"),
    ("a daily chain with a day skipped", edit("Data/Rewards/DailyRewards", lambda d: d["dataList"][2].update(day=4)),
     "must be day 3"),
    ("a timed reward that unlocks before the one above it",
     edit("Data/Rewards/TimeRewards", lambda d: d["dataList"][1]["timeOfReward"].update(y=1)), "must wait longer"),
    ("a reward box delay of 90 minutes written as minutes", set_field("Data/Rewards/RewardBox", delayInMinutes=90),
     "minutes and seconds in 0..59"),
    ("a reward record gone", lambda root: os.remove(os.path.join(root, "Data/Rewards/RewardBox.json")),
     "missing record 'Data/Rewards/RewardBox'"),
    ("a lucky box prize that is not a catalogue item",
     edit("Data/LuckyBox/LuckyBox", lambda d: d["_rareRewards"][1].update(arsenalReward="Data/Projectile/bullet_rifle")),
     "is not a weapon, armour or skin"),
    ("an offer of a free starter item", edit("Data/Offers/Offers", lambda d: d["dataList"][1].update(rewardItem="Data/Weapon/melee_combat_knife")),
     "is free for everyone"),
    ("a lucky box pool ending in currency",
     edit("Data/LuckyBox/LuckyBox", lambda d: d["_epicRewards"].append(dict(d["_epicRewards"][0]))), "ends with currency entries"),
    ("a lucky box strip that never moves", edit("Data/LuckyBox/LuckyBox", lambda d: d["rollData"].update(minVelocity=0)),
     "0 < minVelocity <= velocity"),
    ("an offer given away", edit("Data/Offers/Offers", lambda d: d["dataList"][0].update(discount=1.0)), "fraction in [0, 1)"),
    ("an offer that lasts no time", edit("Data/Offers/Offers", lambda d: d["dataList"][2].update(offerTime={"x": 0, "y": 0, "z": 0})),
     "and not zero"),
    ("two quests sharing a description",
     edit("Data/Quests/Quests", lambda d: d["dataList"][1]["questData"].update(description=d["dataList"][0]["questData"]["description"])),
     "repeats the description of row 0"),
    ("no quest for gaining levels",
     edit("Data/Quests/Quests", lambda d: d.update(dataList=[r for r in d["dataList"] if r["questData"]["target"] != "levelUp"])),
     "no row for the target 'levelUp'"),
    ("an achievement the profile reports left out",
     edit("Data/Achievements/Achievements",
          lambda d: d.update(dataList=[r for r in d["dataList"] if r["achievementData"]["achievement_string"] != "achievement_killer"])),
     "no achievement for 'achievement_killer'"),
    ("an achievement naming an unknown identifier",
     edit("Data/Achievements/Achievements", lambda d: d["dataList"][0]["achievementData"].update(achievement_string="achievement_legend")),
     "'achievement_legend' is not a GooglePlayGamesID constant"),
    ("an achievement description without translation",
     edit("Data/Achievements/Achievements", lambda d: d["dataList"][0]["achievementData"].update(description="firstBlood")),
     "lacks the key 'firstBlood'"),
    ("a gold pack that grants diamonds",
     edit("Data/Purchase/gold_pack_medium", lambda p: p["currencyData"][0].update(type="DIAMOND")),
     "is in goldPurchaseList but grants 'DIAMOND'"),
    ("a store product id used twice", set_field("Data/Purchase/gold_pack_large", id="gold_pack_small"), "product id 'gold_pack_small'"),
    ("a test map that does not offer the test mode", set_field("GameSettings", testModeData="Data/Mode/TeamMatch", testMapData="Data/Map/Outpost"),
     "does not offer the test mode"),
    ("a base multiplier its cap overrides", edit("GameDataBase", lambda db: db["baseDamage"].update(baseHeadDamageMul=3.0)),
     "lies outside its cap"),
    ("a missing game-services identifier", edit("GooglePlayGamesID", lambda d: d.pop("achievement_star")), "'achievement_star'"),
    ("a title with no translation at all", set_field("Data/Armor/leg_knee_pads", title="Shin Guards"), "lacks the key 'Shin Guards'"),
    ("a key missing in one language", loc_drop("Bazooka", "German"), "'Bazooka' has no German text"),
    ("an empty translation", loc_text("hint3", "Russian", "  "), "'hint3' has no Russian text"),
    ("a key the code looks up, gone", loc_drop("leave room"), "lacks the key 'leave room'"),
    ("a key translated twice into one language",
     edit("Localization", lambda d: d["LocalizationItems"][0]["LocalizationStrings"].append({"Language": "French", "Text": "x"})),
     "translated twice into French"),
    ("a language name the game does not know", edit("Localization", lambda d: d["LocalizationItems"][1]["LocalizationStrings"].append(
        {"Language": "Spanish", "Text": "Por equipos"})), "unknown language name 'Spanish'"),
    ("a translation that lost a placeholder", loc_text("modeDuelMatchDescription", "English", "Beat {0} in a duel."), "other placeholders"),
]


class ContentCheckTest(unittest.TestCase):
    SOURCE = check_content.DEFAULT_ROOT

    def run_on(self, fault=None):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "Resources")
            shutil.copytree(self.SOURCE, root)
            if fault:
                fault(root)
            return check_content.Checker(root).run()

    def test_shipped_content_is_clean(self):
        self.assertEqual(self.run_on(), [])

    def test_each_fault_is_reported(self):
        for what, fault, expected in FAULTS:
            with self.subTest(what):
                problems = self.run_on(fault)
                self.assertTrue(any(expected in p for p in problems), "%s: got %s" % (what, problems))

    def test_malformed_values_are_reported_without_crashing(self):
        cases = [
            ("Data/Map/Harbor", {"maxPlayersCount": "sixteen", "avaliableModes": {"DeathMatch": True}}),
            ("Data/Mode/DeathMatch", {"matchRewards": [{"placeToReach": [1, 1]}]}),
            ("Data/Weapon/sr_longshot", {"spread": None, "fireRate": "fast", "attackFx": "bang"}),
            ("Data/Skin/skin_soldiers_1", {"SkinIndex": None}),
        ]
        for rel, fields in cases:
            with self.subTest(rel):
                problems = self.run_on(set_field(rel, **fields))
                self.assertTrue(any(p.startswith(rel) for p in problems), problems)
        problems = self.run_on(write_raw("Localization.json", '{"LocalizationItems": [{"Key": 5}]}'))
        self.assertTrue(any("LocalizationItems[0]" in p for p in problems), problems)



class CommandLineTest(unittest.TestCase):
    def run_main(self, *argv):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            try:
                status = check_content.main(list(argv))
            except SystemExit as e:
                status = e.code
        return status, out.getvalue(), err.getvalue()

    def test_help_shows_the_flags(self):
        status, out, err = self.run_main("--help")
        self.assertEqual(status, 0)
        self.assertIn("--root", out)
        self.assertIn("--list-assets", out)
        self.assertEqual(err, "")

    def test_a_wrong_command_line_is_refused_in_one_line(self):
        for argv in (["--no-such-flag"], ["extra"], ["--root"]):
            with self.subTest(argv):
                status, out, err = self.run_main(*argv)
                self.assertEqual(status, 2)
                self.assertEqual(out, "")
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn("see --help", err)


if __name__ == "__main__":
    unittest.main()
