"""Every profile the game loads, written as property lists under art/profiles.

The numbers here are game design, not defaults: each one is chosen for how the sport
should feel at 32 points per metre and a gravity of 15 m/s^2 (see art/README.md for the
reasoning behind the important ones).
"""

import os

import props
from sheets import write_plist
from style import SPORT_WORLD, WORLDS

S = "sounds/%s.wav"


def _anim(sheet, name, counts, delay, **extra):
    d = {"format": "%s_%s%%d.png" % (sheet, name), "frameCount": counts[name], "delay": delay}
    d.update(extra)
    return d


STATE_DELAYS = {"run": 0.07, "jump": 0.08, "fly": 0.07, "dance": 0.12, "die": 0.1, "attack": 0.06,
                "attackAir": 0.06, "freeze": 0.12}


def player(sheet, info, attrs, sounds, run_delay=0.07, extra_anims=None):
    counts = info[sheet]["counts"]
    anims = {}
    for name, delay in STATE_DELAYS.items():
        anims[name] = _anim(sheet, name, counts, run_delay if name == "run" else delay)
    anims["invincible"] = {"format": "objects_halo%d.png", "frameCount": info["objects"]["counts"]["halo"],
                           "delay": 0.08}
    if extra_anims:
        anims.update(extra_anims)
    attributes = {"invincibleTime": 5.0, "invinciblescale": 1.15}
    attributes.update(attrs)
    return {
        "attributes": attributes,
        "spritesheets": ["sprites/%s.plist" % sheet, "sprites/objects.plist"],
        "sprites": {"standing": "%s_standing0.png" % sheet},
        "animations": anims,
        "sounds": sounds,
    }


def player_sounds(jump="jump", fly="flap", steps=("step_l", "step_r"), die="die", extra=None):
    s = {"jump": S % jump, "fly": S % fly, "land": S % "land", "pickup": S % "pickup",
         "invincible": S % "invincible", "die": S % die, "win": S % "win", "lose": S % "lose",
         "footL": S % steps[0], "footR": S % steps[1]}
    if extra:
        s.update(extra)
    return s


def enemy(prefix, info, attrs, anims, sounds, delays):
    counts = info["enemies"]["counts"]
    animations = {}
    for a in anims:
        animations[a] = {"format": "enemies_%s_%s%%d.png" % (prefix, a), "frameCount": counts["%s_%s" % (prefix, a)],
                         "delay": delays.get(a, 0.1)}
    return {
        "attributes": attrs,
        "spritesheets": ["sprites/enemies.plist"],
        "sprites": {"idle": "enemies_%s_idle0.png" % prefix},
        "animations": animations,
        "sounds": sounds,
    }


def chest(info, attrs):
    counts = info["objects"]["counts"]
    a = {"width": 1.0, "height": "0.55", "offsetX": 0.0, "offsetY": 0.0, "loop": "false", "sortBehind": "false",
         "justifySprite": "false", "color": [255, 255, 255]}
    a.update(attrs)
    return {
        "attributes": a,
        "spritesheets": ["sprites/objects.plist"],
        "animations": {
            "idle": {"format": "objects_chest_idle%d.png", "frameCount": counts["chest_idle"], "delay": 0.15},
            "open": [{"format": "objects_chest_open_%s%%d.png" % b, "frameCount": counts["chest_open_" + b],
                      "delay": 0.1} for b in ("coins", "stars", "hearts")],
        },
        "sounds": {"open": S % "open"},
    }


def projectile(animation, attrs, sounds):
    return {"attributes": attrs, "spritesheets": ["sprites/objects.plist"], "animations": {"animation": animation},
            "sounds": sounds}


def grenade(targets_solids):
    return projectile(
        {"format": "objects_grenade%d.png", "frameCount": 4, "delay": 0.06},
        {"radius": 9.0, "speed": 480.0, "lifetime": 2.5, "destructor": "true", "blastRadius": 0,
         "targetSolids": "true" if targets_solids else "false", "gravityRatio": 0.67,
         "firePosX": 0.6, "firePosY": 0.7, "miss": "miss"},
        {"fire": S % "toss", "hit": S % "boom", "destroy": S % "boom", "miss": S % "clack"})


def build(art, info, app_attrs):
    out = {}
    run_like = dict(runSpeed=8.0, flyPower=6.0, boostTime=4.0, bounce=0.0, fallWhenDead="false")
    out["Runner"] = player("runner", info, run_like, player_sounds())
    out["Jumper"] = player("jumper", info, dict(run_like, runSpeed=7.0),
                           player_sounds(jump="jump_spring", steps=("spring_l", "spring_r")))
    out["Cycler"] = player("cycler", info, dict(runSpeed=6.0, bounce=0.0, minVelocityY=-40.0, fallWhenDead="false"),
                           player_sounds(jump="jump_bike", fly="jump_bike", die="crash",
                                         extra={"win": S % "bell"}), run_delay=0.06)
    out["Flier"] = player("flier", info, dict(runSpeed=5.0, flyPower=4.5, maxVelocityY=7.0, minVelocityY=-9.0,
                                              accurateCollision="true", sizeRatio=1.5, fallWhenDead="false"),
                          player_sounds(jump="flap", fly="flap"), run_delay=0.09)
    pilot = dict(runSpeed=6.0, flyPower=1.2, maxVelocityY=6.0, minVelocityY=-6.0, accurateCollision="true",
                 sizeRatio=2.6, doPitch="true", fallWhenDead="false")
    pilot_sounds = player_sounds(jump="engine", fly="engine", die="crash", steps=("rumble_l", "rumble_r"))
    out["Pilot"] = player("plane", info, pilot, pilot_sounds, run_delay=0.05)
    out["Bomber"] = player("plane", info, dict(pilot, fallWhenDead="true"), pilot_sounds, run_delay=0.05)
    out["Shooter"] = player("shooter", info, dict(runSpeed=5.0, flyPower=6.0, boostPower=0.4, boostTime=5.0,
                                                  maxVelocityY=5.0, fallWhenDead="false"),
                            player_sounds())
    out["Shooter"]["attributes"]["collision"] = {
        "standing": {"width": 1.15, "height": 1.65},
        "jump": {"width": 1.1, "height": 1.3, "y": 0.35},
        "fly": {"width": 1.1, "height": 1.3, "y": 0.35},
    }
    out["Warrior"] = player("warrior", info, dict(run_like, runSpeed=7.0, pistolCount=3, grenadeCount=2),
                            player_sounds(steps=("step_metal_l", "step_metal_r"), extra={"attack": S % "swish"}))
    rc = info["racer"]["counts"]
    out["Racer"] = player("racer", info, dict(runSpeed=9.0, boostTime=2.5, grenadeCount=2, bounce=0.0,
                                              fallWhenDead="false"),
                          player_sounds(jump="jump_truck", fly="boost", die="crash", steps=("rumble_l", "rumble_r")),
                          run_delay=0.05,
                          extra_anims={
                              "nitrous": {"format": "racer_nitrous%d.png", "frameCount": rc["nitrous"], "delay": 0.05,
                                          "scale": "1.2"},
                              "weapon": {"format": "racer_weapon%d.png", "frameCount": rc["weapon"], "delay": 0.2,
                                         "offsetX": 0.56, "offsetY": 0.93, "scale": "1.0"},
                          })
    out["Skier"] = player("skier", info, dict(radius=1.0, bounce=0.0, runSpeed=8.0), player_sounds())
    # The class name of the skiing sport's player, used when a host selects the first entry
    # of the player list (which names no profile) in a Ski level.
    out["Player"] = out["Skier"]

    out["Bird"] = enemy("bird", info, {"radius": 0.5, "bounce": 0.2},
                        ("sleep", "fly", "die", "smoke"), {"fly": S % "caw", "die": S % "squawk"},
                        {"sleep": 0.4, "fly": 0.06, "die": 0.1, "smoke": 0.12})
    out["BirdBig"] = enemy("bird", info, {"radius": 0.7, "bounce": 0.2, "spriteScale": 1.35},
                           ("sleep", "fly", "die", "smoke"), {"fly": S % "caw", "die": S % "squawk"},
                           {"sleep": 0.45, "fly": 0.07, "die": 0.1, "smoke": 0.12})
    out["Dragon"] = enemy("dragon", info, {"radius": 0.9, "bounce": 0.0},
                          ("sleep", "run", "die", "smoke"), {"dragon": S % "growl", "die": S % "roar_die"},
                          {"sleep": 0.5, "run": 0.1, "die": 0.12, "smoke": 0.12})
    out["Cannon"] = enemy("cannon", info, {"radius": 0.55, "bounce": 0.0},
                          ("sleep", "fire", "die", "smoke"), {"die": S % "clang"},
                          {"sleep": 0.5, "fire": 0.08, "die": 0.2, "smoke": 0.12})

    out["Chest"] = chest(info, {})
    for sport, world in SPORT_WORLD.items():
        tint = [min(255, 150 + c // 2) for c in WORLDS[world]["accent"]]
        extra = {"color": tint}
        if sport == "Warrior":
            # The castle chest stands behind the fence in front of it; a sprite drawn
            # behind the map is not a child of the chest, so it is stood on its feet here.
            extra["sortBehind"] = "true"
            extra["justifySprite"] = "true"
        out["Chest" + sport] = chest(info, extra)

    out["Projectile"] = projectile(
        [{"format": "objects_shot_blue%d.png", "frameCount": 2, "delay": 0.06},
         {"format": "objects_shot_gold%d.png", "frameCount": 2, "delay": 0.06}],
        {"radius": 8.0, "speed": 720.0, "lifetime": 0.6, "destructor": "true", "blastRadius": 0,
         "targetSolids": "true", "firePosX": 0.5, "firePosY": 0.2, "miss": "miss", "offsetX": 0.0, "offsetY": 0.0},
        {"fire": S % "zap", "hit": S % "tick", "destroy": S % "boom", "miss": S % "clack"})
    # The pilot's bombs must find the floating targets, which do not block (they are
    # sensors); the fighters' grenades must find enemies, which do. One profile per sport,
    # found through the sport-name retry, gives each its own rule.
    out["GrenadePilot"] = grenade(targets_solids=False)
    out["GrenadeWarrior"] = grenade(targets_solids=True)
    out["GrenadeRacer"] = grenade(targets_solids=True)
    out["CannonBall"] = projectile(
        {"format": "objects_cannonball%d.png", "frameCount": 2, "delay": 0.1},
        {"radius": 8.0, "speed": 224.0, "lifetime": 3.2, "destructor": "false", "blastRadius": 0,
         "targetSolids": "true", "miss": "miss"},
        {"fire": S % "cannon", "hit": "thump.mp3", "miss": S % "clack"})
    out["Destructible"] = {
        "attributes": {"offsetX": 0.0, "offsetY": 0.0, "spriteScale": 0.9},
        "spritesheets": ["sprites/objects.plist"],
        "animations": {"idle": {"format": "objects_barrel%d.png", "frameCount": 4, "delay": 0.15, "random": "false"}},
    }
    out["Hoop"] = {"attributes": {"heightHoop": props.HOOP_LOW, "heightOpen": props.HOOP_OPEN, "random": "true"}}
    out["App"] = {"attributes": app_attrs}

    for name, doc in out.items():
        write_plist(os.path.join(art, "profiles", "%s profile.plist" % name), doc)
    return out
