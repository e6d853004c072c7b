#!/usr/bin/env python3
"""Writes the particle files of assets/Particles/.

Each effect is a short table of the values that differ from a quiet default;
the output is the usual particle-designer property list. Run by hand after a
change and commit the output:

    python3 tools/contentgen/particles.py assets/Particles
"""
import sys
from pathlib import Path

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771
ADDITIVE = (GL_SRC_ALPHA, GL_ONE)
NORMAL = (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)

# Every key the files carry, with the value an effect gets when it says nothing.
DEFAULTS = {
    "emitterType": 0, "maxParticles": 50, "duration": 0.3, "emissionRate": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0,
    "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 32.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 0.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0,
    "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
}
COLOURS = ("startColor", "startColorVariance", "finishColor", "finishColorVariance")


def rgba(r, g, b, a):
    return (r, g, b, a)


EFFECTS = {
    # A treated monster: a quick ring of golden stars that falls away.
    "dange": dict(
        emissionRate=240.0,
        texture="star.png", blend=ADDITIVE, maxParticles=36, duration=0.15,
        particleLifespan=0.7, particleLifespanVariance=0.2,
        angleVariance=180.0, speed=240.0, speedVariance=80.0, gravityy=-320.0,
        startParticleSize=44.0, startParticleSizeVariance=12.0, finishParticleSize=8.0,
        rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=90.0,
        startColor=rgba(1.0, 0.95, 0.55, 1.0), startColorVariance=rgba(0.0, 0.05, 0.3, 0.0),
        finishColor=rgba(1.0, 0.7, 0.25, 0.0)),
    # The smoke tool's puff, rising from above the tool.
    "smoke": dict(
        emissionRate=50.0,
        texture="smoke.png", blend=NORMAL, maxParticles=30, duration=0.6,
        particleLifespan=1.2, particleLifespanVariance=0.3,
        angleVariance=25.0, speed=70.0, speedVariance=25.0, gravityy=30.0,
        sourcePositionVariancex=18.0, sourcePositionVariancey=6.0,
        startParticleSize=48.0, startParticleSizeVariance=14.0, finishParticleSize=120.0,
        finishParticleSizeVariance=30.0, rotationStartVariance=180.0, rotationEndVariance=180.0,
        startColor=rgba(0.95, 0.95, 1.0, 0.75), startColorVariance=rgba(0.05, 0.05, 0.0, 0.1),
        finishColor=rgba(0.85, 0.88, 1.0, 0.0)),
    # A spray's mist: out of the nozzle to the lower left (mirrored for the
    # potion), widening as it drifts down.
    "penwu": dict(
        emissionRate=135.0,
        texture="bubble.png", blend=NORMAL, maxParticles=60, duration=0.45,
        particleLifespan=0.55, particleLifespanVariance=0.15,
        angle=215.0, angleVariance=18.0, speed=280.0, speedVariance=70.0, gravityy=-260.0,
        sourcePositionVariancex=4.0, sourcePositionVariancey=4.0,
        startParticleSize=18.0, startParticleSizeVariance=8.0, finishParticleSize=54.0,
        finishParticleSizeVariance=12.0,
        startColor=rgba(0.8, 0.95, 1.0, 0.9), startColorVariance=rgba(0.1, 0.05, 0.0, 0.1),
        finishColor=rgba(0.9, 1.0, 1.0, 0.0)),
    # The whole treatment done: a confetti fountain from the bottom edge.
    "yizu2": dict(
        emissionRate=135.0,
        texture="confetti.png", blend=NORMAL, maxParticles=160, duration=1.2,
        particleLifespan=2.4, particleLifespanVariance=0.5,
        angle=90.0, angleVariance=28.0, speed=760.0, speedVariance=160.0, gravityy=-620.0,
        sourcePositionVariancex=220.0,
        startParticleSize=30.0, startParticleSizeVariance=8.0, finishParticleSize=22.0,
        rotationStartVariance=180.0, rotationEnd=540.0, rotationEndVariance=360.0,
        startColor=rgba(0.75, 0.6, 0.65, 1.0), startColorVariance=rgba(0.25, 0.4, 0.35, 0.0),
        finishColor=rgba(0.75, 0.6, 0.65, 0.6), finishColorVariance=rgba(0.25, 0.4, 0.35, 0.0)),
    # A patient picked on the carousel: sparkles burst from the card.
    "select": dict(
        emissionRate=200.0,
        texture="sparkle.png", blend=ADDITIVE, maxParticles=70, duration=0.35,
        particleLifespan=0.8, particleLifespanVariance=0.25,
        angleVariance=180.0, speed=330.0, speedVariance=110.0, gravityy=-150.0,
        sourcePositionVariancex=90.0, sourcePositionVariancey=120.0,
        startParticleSize=42.0, startParticleSizeVariance=14.0, finishParticleSize=6.0,
        rotationStartVariance=90.0, rotationEnd=270.0, rotationEndVariance=90.0,
        startColor=rgba(1.0, 0.95, 0.7, 1.0), startColorVariance=rgba(0.0, 0.05, 0.3, 0.0),
        finishColor=rgba(1.0, 0.6, 0.9, 0.0)),
    # The decoration stage: twinkles drifting up over the hand, until the
    # child starts drawing.
    "paizhao": dict(
        emissionRate=9.0,
        texture="sparkle.png", blend=ADDITIVE, maxParticles=24, duration=-1.0,
        particleLifespan=2.2, particleLifespanVariance=0.6,
        angle=90.0, angleVariance=20.0, speed=36.0, speedVariance=14.0,
        sourcePositionVariancex=110.0, sourcePositionVariancey=260.0,
        startParticleSize=34.0, startParticleSizeVariance=12.0, finishParticleSize=4.0,
        rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=90.0,
        startColor=rgba(1.0, 0.95, 0.6, 0.9), startColorVariance=rgba(0.0, 0.05, 0.3, 0.1),
        finishColor=rgba(1.0, 1.0, 1.0, 0.0)),
    "paizhao1": dict(
        emissionRate=5.0,
        texture="heart.png", blend=NORMAL, maxParticles=14, duration=-1.0,
        particleLifespan=2.6, particleLifespanVariance=0.6,
        angle=90.0, angleVariance=15.0, speed=44.0, speedVariance=14.0,
        sourcePositionVariancex=110.0, sourcePositionVariancey=240.0,
        startParticleSize=30.0, startParticleSizeVariance=8.0, finishParticleSize=14.0,
        rotationStart=-15.0, rotationStartVariance=15.0, rotationEnd=15.0, rotationEndVariance=15.0,
        startColor=rgba(1.0, 0.55, 0.75, 0.95), startColorVariance=rgba(0.0, 0.15, 0.15, 0.05),
        finishColor=rgba(1.0, 0.7, 0.85, 0.0)),
}


def number(v):
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    return "<real>%s</real>" % format(v, "g")


def plist(effect):
    values = dict(DEFAULTS)
    colours = {k: rgba(1.0, 1.0, 1.0, 1.0 if k == "startColor" else 0.0) for k in COLOURS}
    colours["startColorVariance"] = colours["finishColorVariance"] = rgba(0.0, 0.0, 0.0, 0.0)
    for k, v in effect.items():
        if k in colours:
            colours[k] = v
        elif k not in ("texture", "blend"):
            if k not in DEFAULTS:
                raise KeyError("unknown particle key " + k)
            values[k] = v
    values["blendFuncSource"], values["blendFuncDestination"] = effect["blend"]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(values):
        lines.append("    <key>%s</key>%s" % (k, number(values[k])))
    for k in COLOURS:
        for channel, v in zip(("Red", "Green", "Blue", "Alpha"), colours[k]):
            lines.append("    <key>%s%s</key>%s" % (k, channel, number(float(v))))
    lines.append("    <key>textureFileName</key><string>%s</string>" % effect["texture"])
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/Particles")
    out.mkdir(parents=True, exist_ok=True)
    for name, effect in EFFECTS.items():
        (out / (name + ".plist")).write_text(plist(effect))


if __name__ == "__main__":
    main()
