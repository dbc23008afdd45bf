// The Map screen: where the cameras are, on a street map and on the user's
// own floor plans. Everything it keeps (pins, home view, plans and their
// pictures) lives in the signed-in user's preferences, written as soon as it
// changes and shown before the recorder confirms it.
import { useMemo, useState } from 'preact/hooks';
import { Ellipsis, Plus } from 'lucide-preact';
import { useConsoleAccount, useConsoleCameras } from '../core/state';
import type { SectionScreenProps } from '../shell/sections';
import { Button, DropdownMenu, IconButton, Tabs, useEscapeKey, usePhoneLayout, useTheme, useErrorToast, useToast } from '../kit';
import { ScreenFrame } from '../kit/ScreenFrame';
import { FloorPlanView } from './FloorPlanView';
import { MapHints } from './MapHints';
import { NoCamerasState } from '../common/NoCamerasState';
import { PlacementPanel } from './PlacementPanel';
import { AddFloorPlanDialog, DeletePlanDialog, RenamePlanDialog } from './PlanDialogs';
import {
  addedImages,
  GEO_KEY,
  planImage,
  planPoint,
  PLANS_KEY,
  readGeo,
  readPlans,
  STREET_TAB,
  streetPoint,
  type Home,
  type Places,
} from './prefs';
import { StreetMap } from './StreetMap';
import './map.css';
import { own } from '../core/own';

type Dialog = 'add' | 'rename' | 'delete' | null;

export function MapScreen({ label }: SectionScreenProps) {
  const { cameras, camerasLoaded, camera } = useConsoleCameras();
  const { prefs, setPref } = useConsoleAccount();
  const [theme] = useTheme();
  const phone = usePhoneLayout();
  const toast = useToast();
  const errorToast = useErrorToast();
  const [tab, setTab] = useState<string>(STREET_TAB);
  const [placing, setPlacing] = useState(false);
  const [armed, setArmed] = useState<string | null>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const [dialog, setDialog] = useState<Dialog>(null);

  const geo = useMemo(() => readGeo(prefs[GEO_KEY]), [prefs[GEO_KEY]]);
  const plans = useMemo(() => readPlans(prefs[PLANS_KEY]), [prefs[PLANS_KEY]]);
  // A tab whose plan is gone shows the street map.
  const plan = plans.find((p) => p.id === tab) ?? null;
  const surface = plan ? 'plan' : 'map';
  const places: Places = plan ? plan.places : geo.places;
  // Placement is for computers: a phone shows pins and cards only.
  const editing = placing && !phone;
  const placed = cameras.filter((c) => own(places, c.id));
  const unplaced = cameras.filter((c) => !own(places, c.id));

  // Each write is made from what the recorder keeps; a failed one shows the pins as they were, and says so.
  const store = (next: Places) => {
    const written = plan
      ? setPref(PLANS_KEY, (stored) => readPlans(stored).map((p) => (p.id === plan.id ? { ...p, places: next } : p)))
      : setPref(GEO_KEY, (stored) => {
          const { home } = readGeo(stored);
          return home ? { home, places: next } : { places: next };
        });
    written.catch(errorToast);
  };
  const pointOf = (a: number, b: number) => (plan ? planPoint(a, b) : streetPoint(a, b));
  const onPlace = (id: string, a: number, b: number) => {
    if (!editing || !camera(id)) return;
    store({ ...places, [id]: pointOf(a, b) });
    setArmed(null);
  };
  const onMove = (id: string, a: number, b: number) => {
    if (!editing || !own(places, id)) return;
    store({ ...places, [id]: pointOf(a, b) });
  };
  const onRemove = (id: string) => {
    const { [id]: _gone, ...rest } = places;
    store(rest);
    if (selected === id) setSelected(null);
  };
  const onSetHome = (view: Home) => {
    const [lat, lng] = streetPoint(view.lat, view.lng);
    setPref(GEO_KEY, (stored) => ({ home: { lat, lng, zoom: view.zoom }, places: readGeo(stored).places })).then(
      () => toast('Home view saved'),
      errorToast,
    );
  };
  const showTab = (next: string) => {
    setTab(next);
    setArmed(null);
    setSelected(null);
  };
  const finish = () => {
    setPlacing(false);
    setArmed(null);
  };

  useEscapeKey(() => (armed ? setArmed(null) : setSelected(null)), !dialog && (armed !== null || selected !== null));

  const armedCamera = armed ? camera(armed) : undefined;
  const hints = (
    <MapHints
      surface={surface}
      armed={armedCamera}
      onCancel={() => setArmed(null)}
      nonePlaced={camerasLoaded && cameras.length > 0 && placed.length === 0 && !editing}
      phone={phone}
      onEdit={() => setPlacing(true)}
    />
  );
  const common = { cams: placed, editing, armed, selected, onSelect: setSelected, onPlace, onMove, hints };

  const total = cameras.length;
  return (
    <ScreenFrame section="map" label={label}>
      <div class="map-screen">
        <div class="map-bar">
          <Tabs
            value={plan ? plan.id : STREET_TAB}
            tabs={[{ value: STREET_TAB, label: 'Street map' }, ...plans.map((p) => ({ value: p.id, label: p.name }))]}
            onChange={showTab}
          />
          {!phone && plan && (
            <DropdownMenu
              trigger={(props) => <IconButton {...props} icon={Ellipsis} label={`Actions for ${plan.name}`} />}
              items={[
                { label: 'Rename', onSelect: () => setDialog('rename') },
                { label: 'Delete floor plan', danger: true, onSelect: () => setDialog('delete') },
              ]}
            />
          )}
          {!phone && (
            <Button small icon={Plus} onClick={() => setDialog('add')}>
              Add floor plan
            </Button>
          )}
          <span class="map-bar-gap" />
          {total > 0 && (
            <span class="map-count">
              {placed.length} of {total} {total === 1 ? 'camera' : 'cameras'} placed
            </span>
          )}
          {!phone && (
            <Button small aria-pressed={editing} disabled={total === 0} onClick={() => (editing ? finish() : setPlacing(true))}>
              Edit placement
            </Button>
          )}
        </div>
        <div class="map-body">
          {camerasLoaded && total === 0 ? (
            <NoCamerasState text="Add cameras in Devices, then place them on the map here." />
          ) : plan ? (
            <FloorPlanView key={plan.id} plan={plan} image={planImage(prefs, plan.id, addedImages)} {...common} />
          ) : (
            <StreetMap dark={theme === 'dark'} home={geo.home} ready={camerasLoaded} places={geo.places} onSetHome={onSetHome} {...common} />
          )}
          {editing && (
            <PlacementPanel
              surface={surface}
              loaded={camerasLoaded}
              unplaced={unplaced}
              placed={placed}
              armed={armed}
              onArm={setArmed}
              onShow={setSelected}
              onRemove={onRemove}
              onFinish={finish}
            />
          )}
        </div>
        {dialog === 'add' && (
          <AddFloorPlanDialog
            plans={plans}
            onClose={() => setDialog(null)}
            onAdded={(id) => {
              setDialog(null);
              showTab(id);
            }}
          />
        )}
        {dialog === 'rename' && plan && <RenamePlanDialog plan={plan} plans={plans} onClose={() => setDialog(null)} />}
        {dialog === 'delete' && plan && (
          <DeletePlanDialog plan={plan} onClose={() => setDialog(null)} onDeleted={() => showTab(STREET_TAB)} />
        )}
      </div>
    </ScreenFrame>
  );
}
