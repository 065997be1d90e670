/*
 * Holds the figures that shape the cars and decide how they drive: size, paint, engine, gearing,
 * air and grip, one CarSpec per car. The builders' groups are joined into the player's list, while
 * one list of street cars serves both traffic, which swaps in a bus and a lorry, and the parked
 * cars, which tone the paint down. The lookup functions build their list on the first call, keep
 * it for the rest of the program and clamp the index, so a number outside the range gives the
 * nearest car. A field that a car leaves out takes its default from CarSpec, so a changed default
 * changes those cars too.
 */
#include "content/cars/CarSpec.h"

#include <algorithm>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Vec3;
using Drive = engine::RCC_CarControllerV3::WheelType;
using Diff = engine::RCC_CarControllerV3::DifferentialType;

// The starter cars: small, practical and easy to drive.
std::vector<CarSpec> BuildStarterCars() {
    // Position counts: these become player cars 0 to 3. The fields must be named in the order
    // CarSpec declares them, or the list does not compile. Gearing, wheel size, redline and
    // maxspeed belong together. For the hatch, 188 km/h is 52.2 m/s, which turns a 0.34 m wheel at
    // about 1467 rpm; times 1.02 and the default final drive of 4.1 that makes about 6130 rpm, 90
    // % of the 6800 redline. Change one of them alone and the top gear no longer fits the rated
    // speed.
    return {
        {.label = "hatch",
         .style = BodyStyle::Hatchback,
         .bodySize = {1.7f, 0.6f, 3.8f},
         .paint = {0.85f, 0.15f, 0.1f},
         .mass = 1100,
         .comForward = 0.35f,
         .drive = Drive::FWD,
         .peakTorque = 290,
         .peakTorqueRpm = 4100,
         .redlineRpm = 6800,
         .gearRatios = {3.48f, 2.18f, 1.63f, 1.27f, 1.02f},
         .dragArea = 1.66f,
         .tyreGrip = 1.1f,
         .maxspeed = 188},
        {.label = "sedan",
         .style = BodyStyle::Saloon,
         .bodySize = {1.8f, 0.6f, 4.4f},
         .paint = {0.15f, 0.3f, 0.75f},
         .mass = 1350,
         .drive = Drive::RWD,
         .peakTorque = 365,
         .peakTorqueRpm = 4000,
         .redlineRpm = 6600,
         .gearRatios = {3.38f, 2.22f, 1.71f, 1.37f, 1.12f, 0.93f},
         .dragArea = 1.56f,
         .maxspeed = 200},
        {.label = "coupe",
         .style = BodyStyle::Coupe,
         .bodySize = {1.8f, 0.55f, 4.2f},
         .paint = {0.95f, 0.75f, 0.1f},
         .mass = 1250,
         .drive = Drive::RWD,
         .peakTorque = 345,
         .peakTorqueRpm = 4300,
         .redlineRpm = 7200,
         .gearRatios = {3.69f, 2.37f, 1.80f, 1.42f, 1.15f, 0.94f},
         .dragArea = 1.30f,
         .maxspeed = 215},
        {.label = "wagon",
         .style = BodyStyle::Van,
         .bodySize = {1.8f, 0.65f, 4.6f},
         .cabinLength = 2.8f,
         .cabinShift = -0.6f,
         .paint = {0.2f, 0.55f, 0.3f},
         .mass = 1450,
         .drive = Drive::AWD,
         .peakTorque = 405,
         .peakTorqueRpm = 3800,
         .redlineRpm = 6400,
         .gearRatios = {3.46f, 2.25f, 1.72f, 1.37f, 1.12f, 0.92f},
         .dragArea = 1.81f,
         .maxspeed = 195},
    };
}

// The sporty cars: the pony car, the roadster, the rally car and the muscle car.
std::vector<CarSpec> BuildSportsCars() {
    // Player cars 4 to 7. The roadster names no stripe, so it keeps the default with alpha 0 and
    // gets none. The muscle car has the most torque and the lowest redline of this group, so it
    // needs the tallest top gear: 235 km/h is about 1833 rpm at the wheel, and times 0.74 and 4.1
    // that is about 5560 rpm, 90 % of 6200.
    return {
        {.label = "pony",
         .style = BodyStyle::Muscle,
         .bodySize = {1.9f, 0.6f, 4.6f},
         .paint = {0.9f, 0.45f, 0.1f},
         .stripe = {0.1f, 0.1f, 0.1f},
         .mass = 1500,
         .drive = Drive::RWD,
         .peakTorque = 465,
         .peakTorqueRpm = 4100,
         .redlineRpm = 6800,
         .gearRatios = {3.26f, 2.11f, 1.61f, 1.27f, 1.03f, 0.85f},
         .differential = Diff::Limited,
         .dragArea = 1.44f,
         .maxspeed = 225},
        {.label = "roadster",
         .style = BodyStyle::Roadster,
         .bodySize = {1.7f, 0.5f, 3.9f},
         .cabinHeight = 0.35f,
         .paint = {0.7f, 0.1f, 0.5f},
         .mass = 1050,
         .drive = Drive::RWD,
         .peakTorque = 285,
         .peakTorqueRpm = 4500,
         .redlineRpm = 7500,
         .gearRatios = {3.84f, 2.49f, 1.90f, 1.50f, 1.22f, 1.00f},
         .dragArea = 1.19f,
         .maxspeed = 210},
        {.label = "rally",
         .style = BodyStyle::Hatchback,
         .bodySize = {1.8f, 0.6f, 4.1f},
         .paint = {0.95f, 0.95f, 0.95f},
         .stripe = {0.1f, 0.2f, 0.7f},
         .mass = 1250,
         .drive = Drive::AWD,
         .peakTorque = 390,
         .peakTorqueRpm = 4400,
         .redlineRpm = 7400,
         .gearRatios = {4.00f, 2.56f, 1.94f, 1.53f, 1.24f, 1.02f},
         .differential = Diff::Limited,
         .dragArea = 1.76f,
         .tyreGrip = 1.1f,
         .maxspeed = 205},
        {.label = "muscle",
         .style = BodyStyle::Muscle,
         .bodySize = {1.95f, 0.65f, 4.8f},
         .paint = {0.1f, 0.1f, 0.1f},
         .stripe = {0.95f, 0.95f, 0.95f},
         .mass = 1650,
         .drive = Drive::RWD,
         .peakTorque = 590,
         .peakTorqueRpm = 3700,
         .redlineRpm = 6200,
         .gearRatios = {2.71f, 1.78f, 1.37f, 1.10f, 0.90f, 0.74f},
         .differential = Diff::Limited,
         .dragArea = 1.45f,
         .tyreGrip = 1.0f,
         .maxspeed = 235},
    };
}

// The fast road cars: the grand tourer, the drifter, the SUV and the luxury saloon.
std::vector<CarSpec> BuildTouringCars() {
    // Player cars 8 to 11. The drifter's rearGrip lets its tail go first: the rear tyres hold 1.05
    // * 0.85 = 0.89 sideways against 1.05 at the front. Downforce grows with the square of speed,
    // so the gt's 0.8 gives about 3700 N at 245 km/h (68 m/s) but only a quarter of that at half
    // the speed.
    return {
        {.label = "gt",
         .style = BodyStyle::Coupe,
         .bodySize = {1.9f, 0.5f, 4.5f},
         .paint = {0.1f, 0.6f, 0.85f},
         .stripe = {0.95f, 0.95f, 0.95f},
         .mass = 1400,
         .drive = Drive::RWD,
         .peakTorque = 420,
         .peakTorqueRpm = 4400,
         .redlineRpm = 7400,
         .gearRatios = {3.23f, 2.10f, 1.60f, 1.27f, 1.03f, 0.85f},
         .dragArea = 1.07f,
         .downforce = 0.8f,
         .tyreGrip = 1.1f,
         .maxspeed = 245},
        {.label = "drifter",
         .style = BodyStyle::Hatchback,
         .bodySize = {1.8f, 0.55f, 4.3f},
         .paint = {0.5f, 0.9f, 0.2f},
         .mass = 1250,
         .drive = Drive::RWD,
         .peakTorque = 340,
         .peakTorqueRpm = 4600,
         .redlineRpm = 7600,
         .gearRatios = {3.76f, 2.43f, 1.84f, 1.46f, 1.18f, 0.97f},
         .differential = Diff::Limited,
         .dragArea = 1.26f,
         .rearGrip = 0.85f,
         .maxspeed = 220},
        {.label = "suv",
         .style = BodyStyle::Suv,
         .bodySize = {2.0f, 0.8f, 4.6f},
         .cabinHeight = 0.7f,
         .paint = {0.4f, 0.35f, 0.3f},
         .mass = 1800,
         .drive = Drive::AWD,
         .peakTorque = 490,
         .peakTorqueRpm = 3700,
         .redlineRpm = 6200,
         .gearRatios = {3.35f, 2.20f, 1.69f, 1.35f, 1.11f, 0.92f},
         .dragArea = 2.32f,
         .maxspeed = 190},
        {.label = "luxury",
         .style = BodyStyle::Saloon,
         .bodySize = {1.9f, 0.6f, 5.0f},
         .paint = {0.55f, 0.55f, 0.6f},
         .mass = 1750,
         .drive = Drive::RWD,
         .peakTorque = 545,
         .peakTorqueRpm = 4000,
         .redlineRpm = 6600,
         .gearRatios = {3.27f, 2.19f, 1.70f, 1.37f, 1.13f, 0.95f, 0.80f},
         .dragArea = 1.48f,
         .maxspeed = 232},
    };
}

// The two fastest cars.
std::vector<CarSpec> BuildSupercars() {
    // Player cars 12 and 13. A negative comForward puts the centre of mass behind the body's
    // middle, where the default lies slightly ahead of it. The hyper has less torque than the
    // super (410 against 465) yet a higher rated speed, as its engine revs higher and its drag
    // area is smaller (1.04 against 1.17). Raising its torque to match would upset the balance of
    // power and drag at maxspeed.
    return {
        {.label = "super",
         .style = BodyStyle::Sports,
         .bodySize = {2.0f, 0.45f, 4.5f},
         .cabinHeight = 0.38f,
         .paint = {0.95f, 0.2f, 0.05f},
         .mass = 1400,
         .comForward = -0.2f,
         .drive = Drive::AWD,
         .peakTorque = 465,
         .peakTorqueRpm = 4900,
         .redlineRpm = 8200,
         .gearRatios = {3.48f, 2.38f, 1.87f, 1.53f, 1.27f, 1.07f, 0.92f},
         .differential = Diff::Limited,
         .dragArea = 1.17f,
         .downforce = 1.0f,
         .tyreGrip = 1.12f,
         .maxspeed = 252},
        {.label = "hyper",
         .style = BodyStyle::Hypercar,
         .bodySize = {2.0f, 0.42f, 4.6f},
         .cabinHeight = 0.38f,
         .paint = {0.9f, 0.9f, 0.1f},
         .mass = 1350,
         .comForward = -0.2f,
         .drive = Drive::AWD,
         .peakTorque = 410,
         .peakTorqueRpm = 5100,
         .redlineRpm = 8500,
         .gearRatios = {3.51f, 2.41f, 1.91f, 1.56f, 1.30f, 1.10f, 0.94f},
         .differential = Diff::Limited,
         .dragArea = 1.04f,
         .downforce = 1.1f,
         .tyreGrip = 1.15f,
         .maxspeed = 254},
    };
}

// The odd ones out: the tuner, the classic and the monster truck.
std::vector<CarSpec> BuildSpecialCars() {
    // Player cars 14 to 16; the monster has to stay last, since index 16 is the unique vehicle.
    // Its negative trackInset sets the wheel centres 0.1 m outside the body sides. Its wheels are
    // 1.8 times the default radius and turn more slowly at a given speed, so the final drive is
    // shorter: 186 km/h is about 796 rpm at the wheel, and times 1.30 and 5.2 that is about 5380
    // rpm, 90 % of 6000. With the default 4.1 it would reach only about 4240.
    return {
        {.label = "tuner",
         .style = BodyStyle::Saloon,
         .bodySize = {1.75f, 0.55f, 4.2f},
         .paint = {0.3f, 0.1f, 0.8f},
         .stripe = {0.95f, 0.85f, 0.1f},
         .mass = 1200,
         .comForward = 0.35f,
         .drive = Drive::FWD,
         .peakTorque = 290,
         .peakTorqueRpm = 4800,
         .redlineRpm = 8000,
         .gearRatios = {4.10f, 2.61f, 1.96f, 1.54f, 1.24f, 1.01f},
         .differential = Diff::Limited,
         .dragArea = 1.16f,
         .tyreGrip = 1.08f,
         .maxspeed = 222},
        {.label = "classic",
         .style = BodyStyle::Saloon,
         .bodySize = {1.8f, 0.65f, 4.4f},
         .paint = {0.6f, 0.1f, 0.1f},
         .mass = 1400,
         .drive = Drive::RWD,
         .peakTorque = 465,
         .peakTorqueRpm = 3500,
         .redlineRpm = 5800,
         .gearRatios = {2.97f, 1.87f, 1.41f, 1.10f, 0.88f},
         .differential = Diff::Limited,
         .dragArea = 2.20f,
         .maxspeed = 185},
        {.label = "monster",
         .style = BodyStyle::Pickup,
         .bodySize = {2.2f, 0.9f, 4.4f},
         .bodyLift = 0.9f,
         .paint = {0.1f, 0.5f, 0.1f},
         .wheelRadius = 0.62f,
         .wheelWidth = 0.45f,
         .trackInset = -0.1f,
         .suspensionDistance = 0.4f,
         .spring = 52000,
         .damper = 6500,
         .mass = 2000,
         .comHeight = 0.25f,
         .drive = Drive::AWD,
         .peakTorque = 570,
         .peakTorqueRpm = 3600,
         .redlineRpm = 6000,
         .gearRatios = {4.66f, 3.08f, 2.38f, 1.91f, 1.57f, 1.30f},
         .finalDrive = 5.2f,
         .dragArea = 2.53f,
         .brakeTorque = 7000,
         .maxspeed = 186},
    };
}

// Each car's engine, gearing and drag: the gears are laid out so the top one
// reaches the rated top speed near nine tenths of the redline, and the drag
// area so the engine's power balances drag and rolling resistance there. The
// garage order is the order of the groups below, one after the other.
std::vector<CarSpec> BuildPlayerCars() {
    // The groups add up to 4 + 4 + 4 + 2 + 3 = 17 cars, and that must not fall below
    // kPlayerCarCount: PlayerCarSpec clamps to the constant, not to the size of this vector, so
    // with a car too few the last index would read past the end.
    std::vector<CarSpec> cars;
    // The order of this list decides every car's index, and with it which car a resource name such
    // as "car4" stands for. The builders must share one signature, or the type of the braced list
    // cannot be deduced.
    for (auto build :
         {BuildStarterCars, BuildSportsCars, BuildTouringCars, BuildSupercars, BuildSpecialCars}) {
        std::vector<CarSpec> group = build();
        cars.insert(cars.end(), group.begin(), group.end());
    }
    return cars;
}

// The city's everyday cars: what drives the lanes and what stands parked.
std::vector<CarSpec> BuildStreetCars() {
    // Paints and styles are read with the same index, so entry i of both describes one car. If
    // kTrafficCarCount grows and these tables don't, the missing entries are filled with default
    // values without an error; too many entries do not compile.
    const Color paints[kTrafficCarCount] = {
        {0.9f, 0.85f, 0.2f}, {0.8f, 0.8f, 0.82f}, {0.2f, 0.25f, 0.6f}, {0.6f, 0.2f, 0.2f},
        {0.2f, 0.5f, 0.5f},  {0.9f, 0.9f, 0.9f},  {0.3f, 0.3f, 0.3f},  {0.5f, 0.6f, 0.2f}};
    const BodyStyle styles[kTrafficCarCount] = {
        BodyStyle::Hatchback, BodyStyle::Saloon, BodyStyle::Estate,    BodyStyle::Van,
        BodyStyle::Pickup,    BodyStyle::Saloon, BodyStyle::Hatchback, BodyStyle::Van};
    std::vector<CarSpec> cars;
    for (int i = 0; i < kTrafficCarCount; ++i) {
        // True for 3 and 7, the very slots where styles says Van. The two must change together, or
        // a van's silhouette is shaped into the boxes of a small car.
        bool van = i % 4 == 3;
        // Even slots drive the rear wheels and odd ones the front, so both vans are front-driven.
        cars.push_back(CarSpec{
            .label = "traffic",
            .style = styles[i],
            .bodySize = {1.8f, van ? 0.9f : 0.6f, van ? 4.8f : 4.2f},
            .cabinLength = van ? 3.6f : 2.0f,
            .cabinShift = van ? -0.5f : -0.2f,
            .paint = paints[i],
            .mass = van ? 1800.0f : 1250.0f,
            .drive = i % 2 ? Drive::FWD : Drive::RWD,
            .peakTorque = van ? 330.0f : 230.0f,
            .peakTorqueRpm = 3600,
            .redlineRpm = 6000,
            .gearRatios = {3.9f, 2.6f, 1.8f, 1.3f, 1.0f},
            .dragArea = van ? 1.6f : 1.1f,
            .tyreGrip = 0.95f,
            .maxspeed = van ? 170.0f : 185.0f,
        });
    }
    return cars;
}

// Traffic has a bus and a lorry among its cars; they are big, heavy and slow.
std::vector<CarSpec> BuildTrafficCars() {
    // Starting from the street list means that slots 0 to 5 differ from the parked cars of the
    // same number only in label and paint.
    std::vector<CarSpec> cars = BuildStreetCars();
    // No drive is named, so the bus takes the default rear-wheel drive. Downforce is set to 0 on
    // purpose: left out, it would be 0.3. At 95 km/h the 0.5 m wheels turn at about 504 rpm, which
    // the 1.0 top gear and final drive of 5.0 make 2520 rpm, just under the 2600 redline.
    CarSpec bus{.label = "bus",
                .style = BodyStyle::Bus,
                .bodySize = {2.5f, 1.2f, 10.5f},
                .bodyLift = 0.45f,
                .cabinLength = 10.2f,
                .cabinHeight = 1.55f,
                .cabinShift = 0,
                .cabinNarrowing = 0.04f,
                .paint = {0.85f, 0.3f, 0.1f},
                .wheelRadius = 0.5f,
                .wheelWidth = 0.32f,
                .wheelBaseShare = 0.6f,
                .trackInset = 0.15f,
                .suspensionDistance = 0.25f,
                .spring = 160000,
                .damper = 20000,
                .mass = 11000,
                .comHeight = 0.5f,
                .comForward = 0,
                .peakTorque = 1600,
                .peakTorqueRpm = 1400,
                .redlineRpm = 2600,
                .gearRatios = {6.0f, 3.6f, 2.2f, 1.4f, 1.0f},
                .finalDrive = 5.0f,
                .dragArea = 6.5f,
                .downforce = 0,
                .brakeTorque = 14000,
                .steerAngle = 34,
                .maxspeed = 95};
    // The lorry starts as a copy and keeps the bus's wheels, springs, engine, gears, brakes and
    // top speed, so tuning those on the bus tunes the lorry as well. With the same engine and 9000
    // kg instead of 11000 it pulls away more briskly.
    CarSpec lorry = bus;
    lorry.label = "lorry";
    lorry.style = BodyStyle::Lorry;
    lorry.bodySize = {2.45f, 1.0f, 8.2f};
    lorry.cabinLength = 2.0f;
    lorry.cabinHeight = 1.25f;
    lorry.cabinShift = 2.9f;
    lorry.paint = {0.2f, 0.35f, 0.7f};
    lorry.wheelBaseShare = 0.62f;
    lorry.mass = 9000;
    // These two replace a hatchback and a van instead of being appended: the list keeps its
    // length, and entries past kTrafficCarCount could not be reached through the clamp in
    // TrafficCarSpec. Slot 3 is then the one van left in traffic.
    cars[6] = bus;
    cars[7] = lorry;
    return cars;
}

}  // namespace

// An index of -1 gives the hatch and 99 the monster. The reference stays good for later calls, as
// the list is not changed once it is built.
const CarSpec& PlayerCarSpec(int index) {
    // Built by the first call only; C++ makes other threads wait if they call during that time.
    static const std::vector<CarSpec> cars = BuildPlayerCars();
    return cars[std::clamp(index, 0, kPlayerCarCount - 1)];
}

const CarSpec& TrafficCarSpec(int index) {
    // A list of its own, built apart from the one in ParkedCarSpec, so neither can alter the
    // other.
    static const std::vector<CarSpec> cars = BuildTrafficCars();
    return cars[std::clamp(index, 0, kTrafficCarCount - 1)];
}

CarSpec ParkedCarSpec(int index) {
    // Parked cars are the street cars in quieter paint (no parked buses).
    static const std::vector<CarSpec> cars = BuildStreetCars();
    // A copy, because the label and paint change below. Toning the shared list itself would fade
    // it further with each call: 0.9 would become 0.73, then 0.61. The list has kTrafficCarCount
    // entries, so kParkedCarCount must not be larger.
    CarSpec s = cars[std::clamp(index, 0, kParkedCarCount - 1)];
    s.label = "parked";
    // Draws each channel toward one third, so bright paint darkens and dark paint lightens a
    // little: 0.9 becomes 0.73 and 0.2 becomes 0.24. Channels from 0 to 1 land between 0.1 and
    // 0.8, so no clamp is needed.
    s.paint = {s.paint.r * 0.7f + 0.1f, s.paint.g * 0.7f + 0.1f, s.paint.b * 0.7f + 0.1f};
    return s;
}

}  // namespace content
