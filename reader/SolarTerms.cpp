#include "reader/SolarTerms.h"

#include <QTimeZone>

#include <cmath>
#include <numbers>
#include <span>

namespace {

// The sun's place follows the Earth's heliocentric orbit in the truncated VSOP87 theory as
// Meeus tabulates it (Astronomical Algorithms, 2nd ed., appendix III), good to about one second
// of arc, which the sun crosses in about 25 seconds of time.
struct Term
{
    double amplitude; // 1e-8 radian or astronomical unit
    double phase; // radian
    double frequency; // radian per Julian millennium
};

// clang-format off
constexpr Term longitude0[] = {
    {175347046, 0, 0}, {3341656, 4.6692568, 6283.07585}, {34894, 4.6261, 12566.1517},
    {3497, 2.7441, 5753.3849}, {3418, 2.8289, 3.5231}, {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194}, {2343, 6.1352, 3930.2097}, {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.691}, {1199, 1.1096, 1577.3435}, {990, 5.233, 5884.927},
    {902, 2.045, 26.298}, {857, 3.508, 398.149}, {780, 1.179, 5223.694}, {753, 2.533, 5507.553},
    {505, 4.583, 18849.228}, {492, 4.205, 775.523}, {357, 2.92, 0.067}, {317, 5.849, 11790.629},
    {284, 1.899, 796.298}, {271, 0.315, 10977.079}, {243, 0.345, 5486.778},
    {206, 4.806, 2544.314}, {205, 1.869, 5573.143}, {202, 2.458, 6069.777},
    {156, 0.833, 213.299}, {132, 3.411, 2942.463}, {126, 1.083, 20.775}, {115, 0.645, 0.98},
    {103, 0.636, 4694.003}, {102, 0.976, 15720.839}, {102, 4.267, 7.114}, {99, 6.21, 2146.17},
    {98, 0.68, 155.42}, {86, 5.98, 161000.69}, {85, 1.3, 6275.96}, {85, 3.67, 71430.7},
    {80, 1.81, 17260.15}, {79, 3.04, 12036.46}, {75, 1.76, 5088.63}, {74, 3.5, 3154.69},
    {74, 4.68, 801.82}, {70, 0.83, 9437.76}, {62, 3.98, 8827.39}, {61, 1.82, 7084.9},
    {57, 2.78, 6286.6}, {56, 4.39, 14143.5}, {56, 3.47, 6279.55}, {52, 0.19, 12139.55},
    {52, 1.33, 1748.02}, {51, 0.28, 5856.48}, {49, 0.49, 1194.45}, {41, 5.37, 8429.24},
    {41, 2.4, 19651.05}, {39, 6.17, 10447.39}, {37, 6.04, 10213.29}, {37, 2.57, 1059.38},
    {36, 1.71, 2352.87}, {36, 1.78, 6812.77}, {33, 0.59, 17789.85}, {30, 0.44, 83996.85},
    {30, 2.74, 1349.87}, {25, 3.16, 4690.48},
};
constexpr Term longitude1[] = {
    {628331966747, 0, 0}, {206059, 2.678235, 6283.07585}, {4303, 2.6351, 12566.1517},
    {425, 1.59, 3.523}, {119, 5.796, 26.298}, {109, 2.966, 1577.344}, {93, 2.59, 18849.23},
    {72, 1.14, 529.69}, {68, 1.87, 398.15}, {67, 4.41, 5507.55}, {59, 2.89, 5223.69},
    {56, 2.17, 155.42}, {45, 0.4, 796.3}, {36, 0.47, 775.52}, {29, 2.65, 7.11}, {21, 5.34, 0.98},
    {19, 1.85, 5486.78}, {19, 4.97, 213.3}, {17, 2.99, 6275.96}, {16, 0.03, 2544.31},
    {16, 1.43, 2146.17}, {15, 1.21, 10977.08}, {12, 2.83, 1748.02}, {12, 3.26, 5088.63},
    {12, 5.27, 1194.45}, {12, 2.08, 4694}, {11, 0.77, 553.57}, {10, 1.3, 6286.6},
    {10, 4.24, 1349.87}, {9, 2.7, 242.73}, {9, 5.64, 951.72}, {8, 5.3, 2352.87},
    {6, 2.65, 9437.76}, {6, 4.67, 4690.48},
};
constexpr Term longitude2[] = {
    {52919, 0, 0}, {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.3}, {16, 3.68, 155.42}, {10, 0.76, 18849.23}, {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34}, {4, 1.03, 7.11}, {4, 3.44, 5573.14}, {3, 5.14, 796.3},
    {3, 6.05, 5507.55}, {3, 1.19, 242.73}, {3, 6.12, 529.69}, {3, 0.31, 398.15},
    {3, 2.28, 553.57}, {2, 4.38, 5223.69}, {2, 3.75, 0.98},
};
constexpr Term longitude3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}, {3, 5.2, 155.42}, {1, 4.72, 3.52},
    {1, 5.3, 18849.23}, {1, 5.97, 242.73},
};
constexpr Term longitude4[] = { {114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15} };
constexpr Term longitude5[] = { {1, 3.14, 0} };
constexpr Term latitude0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69}, {44, 3.7, 2352.87},
    {32, 4, 1577.34},
};
constexpr Term latitude1[] = { {9, 3.9, 5507.55}, {6, 1.73, 5223.69} };
// The distance only scales the aberration (20.5″ / R), so its leading terms suffice.
constexpr Term radius0[] = {
    {100013989, 0, 0}, {1670700, 3.0984635, 6283.07585}, {13956, 3.05525, 12566.1517},
    {3084, 5.1985, 77713.7715}, {1628, 1.1739, 5753.3849}, {1576, 2.8469, 7860.4194},
};
constexpr Term radius1[] = { {103019, 1.10749, 6283.07585}, {1721, 1.0644, 12566.1517} };
// clang-format on

constexpr double degree = std::numbers::pi / 180;
constexpr double arcsecond = degree / 3600;
constexpr double j2000 = 2451545.0;
constexpr double unixEpochJulianDay = 2440587.5;

double sum(std::span<const Term> terms, double millennia)
{
    double total = 0;
    for (const Term &term : terms)
        total += term.amplitude * std::cos(term.phase + term.frequency * millennia);
    return total * 1e-8;
}

// A series in powers of time whose coefficients are the sums of the given term tables.
double series(std::initializer_list<std::span<const Term>> powers, double millennia)
{
    double total = 0;
    double factor = 1;
    for (std::span<const Term> terms : powers) {
        total += sum(terms, millennia) * factor;
        factor *= millennia;
    }
    return total;
}

// The sun's apparent geocentric longitude in radians at a Julian Ephemeris Day.
double apparentLongitude(double jde)
{
    const double t = (jde - j2000) / 365250;
    const double earthLongitude
        = series({ longitude0, longitude1, longitude2, longitude3, longitude4, longitude5 }, t);
    const double earthLatitude = series({ latitude0, latitude1 }, t);
    const double radius = series({ radius0, radius1 }, t);

    const double centuries = t * 10;
    double sunLongitude = earthLongitude + std::numbers::pi;
    // From the dynamical ecliptic of VSOP87 to the FK5 frame.
    const double shifted
        = sunLongitude - (1.397 * centuries + 0.00031 * centuries * centuries) * degree;
    sunLongitude += -0.09033 * arcsecond
        + 0.03916 * arcsecond * (std::cos(shifted) + std::sin(shifted)) * std::tan(-earthLatitude);

    // Nutation in longitude from its four largest terms (good to half a second of arc).
    const double moonNode = (125.04452 - 1934.136261 * centuries) * degree;
    const double sunMean = (280.4665 + 36000.7698 * centuries) * degree;
    const double moonMean = (218.3165 + 481267.8813 * centuries) * degree;
    const double nutation = (-17.20 * std::sin(moonNode) - 1.32 * std::sin(2 * sunMean)
                                - 0.23 * std::sin(2 * moonMean) + 0.21 * std::sin(2 * moonNode))
        * arcsecond;
    const double aberration = -20.4898 * arcsecond / radius;
    return sunLongitude + nutation + aberration;
}

// Terrestrial time minus universal time in seconds, from the polynomials of Espenak and Meeus
// fitted to the observed values, extrapolated after 2005 as they propose.
double deltaT(double year)
{
    if (year < 1900) {
        const double t = year - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t
            - 0.0004473624 * std::pow(t, 4) + std::pow(t, 5) / 233174;
    }
    if (year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t
            - 0.000197 * std::pow(t, 4);
    }
    if (year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (year < 1986) {
        const double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (year < 2005) {
        const double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t
            + 0.000651814 * std::pow(t, 4) + 0.00002373599 * std::pow(t, 5);
    }
    if (year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

} // namespace

namespace SolarTerms {

QDateTime moment(int year, int index)
{
    const double target = (285 + 15 * index) * degree;
    // A first guess from the mean motion, about 15.2 days a term from 小寒 near 6 January; each
    // step then moves by the angle still to go at the sun's mean speed.
    double jde = QDate(year, 1, 6).toJulianDay() + 15.218 * index;
    for (int step = 0; step < 20; ++step) {
        const double remaining
            = std::remainder(target - apparentLongitude(jde), 2 * std::numbers::pi);
        const double days = remaining / (2 * std::numbers::pi) * 365.2422;
        jde += days;
        if (std::abs(days) < 1e-6)
            break;
    }
    const double universal
        = jde - deltaT(year + (jde - QDate(year, 1, 1).toJulianDay()) / 365.25) / 86400;
    const auto msecs = qint64(std::llround((universal - unixEpochJulianDay) * 86400000));
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone(8 * 3600));
}

std::optional<int> termOn(const QDate &date)
{
    // Every month holds two terms, the same two each year: 小寒 and 大寒 in January and so on.
    for (int index = 2 * (date.month() - 1); index < 2 * date.month(); ++index) {
        if (moment(date.year(), index).date() == date)
            return index;
    }
    return std::nullopt;
}

} // namespace SolarTerms
