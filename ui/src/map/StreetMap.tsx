// The street map: raster tiles from the tile server the settings name, one
// pin per placed camera, placement by click, drag and drop, the home view and
// the user's location. The map itself is created once and then driven from
// the inputs; Leaflet owns its box, Preact owns everything drawn over it.
import 'leaflet/dist/leaflet.css';
import L from 'leaflet';
import { render } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { Crosshair, Home as HomeIcon, MapPinned } from 'lucide-preact';
import type { CameraView } from '../core/state';
import { MAP_TILE_URL } from '../core/settings';
import { Button, Notice, usePhoneLayout, useToast } from '../kit';
import { CameraCard } from './CameraCard';
import { cameraDropped, acceptsCamera } from './dragData';
import { PinFace, pinLabel } from './PinFace';
import type { PinInputs } from './pinInputs';
import { DEFAULT_VIEW, MAX_ZOOM, wrapLng, type Home, type Places } from './prefs';
import { useTileBlock } from './tileBlock';
import { own } from '../core/own';

export interface StreetMapProps extends PinInputs {
  dark: boolean;
  home?: Home;
  ready: boolean;
  places: Places;
  onSetHome: (home: Home) => void;
}

const MIN_ZOOM = 2;
/** Close enough to tell one building from the next. */
const LOCATION_ZOOM = 17;
/** A position fixed within the last minute is still where the user stands. */
const LOCATION_MAX_AGE_MS = 60_000;
const LOCATION_TIMEOUT_MS = 15_000;
/** A selected pin this near the edge is panned into view. */
const EDGE_SHARE = 0.1;
const SELECTED_Z = 1000;
const NO_LOCATION = 'Your location is not available. Allow it in the browser, or move the map yourself.';
// Our own constant text: OpenStreetMap's licence asks for this credit.
const ATTRIBUTION =
  '© <a href="https://www.openstreetmap.org/copyright" target="_blank" rel="noopener noreferrer">OpenStreetMap</a> contributors';

const pinIcon = L.divIcon({ className: 'map-pin', iconSize: [22, 22], iconAnchor: [11, 11], html: '' });

function createMap(box: HTMLElement, start: Home): L.Map {
  const map = L.map(box, {
    center: [start.lat, start.lng],
    zoom: start.zoom,
    minZoom: MIN_ZOOM,
    maxZoom: MAX_ZOOM,
    worldCopyJump: true,
    zoomControl: false,
    attributionControl: false,
  });
  L.control.zoom({ position: 'bottomright' }).addTo(map);
  L.control.attribution({ position: 'bottomright', prefix: false }).addAttribution(ATTRIBUTION).addTo(map);
  // The tiles reveal the site's area: no referrer tells the tile server which console asked.
  L.tileLayer(MAP_TILE_URL, { maxZoom: MAX_ZOOM, referrerPolicy: 'no-referrer' }).addTo(map);
  return map;
}

/** The map's centre and zoom, with the longitude wrapped as it is stored. */
export function viewOf(map: L.Map): Home {
  const centre = map.getCenter();
  return { lat: centre.lat, lng: wrapLng(centre.lng), zoom: map.getZoom() };
}

export function StreetMap(props: StreetMapProps) {
  const { dark, home, ready, places, cams, editing, armed, selected, onSelect, hints } = props;
  const box = useRef<HTMLDivElement>(null);
  const mapRef = useRef<L.Map | null>(null);
  const pins = useRef(new Map<string, L.Marker>());
  const latest = useRef(props);
  latest.current = props;
  const [cardAt, setCardAt] = useState<{ x: number; y: number; w: number } | null>(null);
  const [locating, setLocating] = useState(false);
  const blocked = useTileBlock(MAP_TILE_URL);
  const phone = usePhoneLayout();
  const toast = useToast();

  useEffect(() => {
    if (!box.current) return;
    const map = createMap(box.current, home ?? DEFAULT_VIEW);
    mapRef.current = map;
    map.on('click', (event: L.LeafletMouseEvent) => {
      const now = latest.current;
      if (now.armed) now.onPlace(now.armed, event.latlng.lat, wrapLng(event.latlng.lng));
      else now.onSelect(null);
    });
    const follow = new ResizeObserver(() => map.invalidateSize());
    follow.observe(box.current);
    return () => {
      follow.disconnect();
      for (const pin of pins.current.values()) render(null, pin.getElement() ?? document.createElement('div'));
      pins.current.clear();
      map.remove();
      mapRef.current = null;
    };
  }, []);

  // A saved home that changes (set here, or read from the recorder) moves the map there at once.
  const homeKey = home ? `${home.lat},${home.lng},${home.zoom}` : '';
  useEffect(() => {
    if (home && mapRef.current) mapRef.current.setView([home.lat, home.lng], home.zoom, { animate: false });
  }, [homeKey]);

  // Pins follow the placed cameras: added, moved, drawn again, and removed once no longer placed.
  useEffect(() => {
    const map = mapRef.current;
    if (!map) return;
    const shown = new Set<string>();
    for (const camera of cams) {
      const place = own(places, camera.id);
      if (!place) continue;
      shown.add(camera.id);
      let pin = pins.current.get(camera.id);
      if (!pin) {
        pin = L.marker(place, { icon: pinIcon, keyboard: true, riseOnHover: true, autoPanOnFocus: false }).addTo(map);
        const id = camera.id;
        pin.on('click', () => latest.current.onSelect(id));
        pin.on('dragstart', () => latest.current.onSelect(null));
        pin.on('dragend', (event) => {
          const at = (event.target as L.Marker).getLatLng();
          latest.current.onMove(id, at.lat, wrapLng(at.lng));
        });
        pins.current.set(id, pin);
      } else if (!pin.getLatLng().equals(place)) {
        pin.setLatLng(place);
      }
      const element = pin.getElement();
      if (element) {
        element.setAttribute('aria-label', pinLabel(camera));
        element.setAttribute('role', 'button');
        element.removeAttribute('title');
        element.classList.toggle('selected', camera.id === selected);
        render(<PinFace camera={camera} />, element);
      }
      pin.setZIndexOffset(camera.id === selected ? SELECTED_Z : 0);
      if (editing) pin.dragging?.enable();
      else pin.dragging?.disable();
    }
    for (const [id, pin] of pins.current) {
      if (shown.has(id)) continue;
      const element = pin.getElement();
      if (element) render(null, element);
      pin.remove();
      pins.current.delete(id);
    }
  }, [cams, places, editing, selected]);

  // The card stands at the selected pin and follows it as the map moves, zooms or resizes.
  const selectedPlace = selected ? places[selected] : undefined;
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !selected || !selectedPlace) {
      setCardAt(null);
      return;
    }
    const inner = map.getBounds().pad(-EDGE_SHARE);
    if (!inner.contains(selectedPlace)) map.panTo(selectedPlace);
    const follow = () => {
      const point = map.latLngToContainerPoint(selectedPlace);
      setCardAt({ x: point.x, y: point.y, w: map.getSize().x });
    };
    follow();
    map.on('move zoom resize', follow);
    return () => {
      map.off('move zoom resize', follow);
    };
  }, [selected, selectedPlace?.[0], selectedPlace?.[1]]);

  const goHome = () => home && mapRef.current?.setView([home.lat, home.lng], home.zoom);
  const setHome = () => mapRef.current && props.onSetHome(viewOf(mapRef.current));
  const locate = () => {
    if (!('geolocation' in navigator)) return toast(NO_LOCATION, 'error');
    setLocating(true);
    navigator.geolocation.getCurrentPosition(
      (position) => {
        setLocating(false);
        mapRef.current?.setView([position.coords.latitude, position.coords.longitude], LOCATION_ZOOM);
      },
      () => {
        setLocating(false);
        toast(NO_LOCATION, 'error');
      },
      { maximumAge: LOCATION_MAX_AGE_MS, timeout: LOCATION_TIMEOUT_MS },
    );
  };

  const onDrop = (event: DragEvent) => {
    const id = cameraDropped(event, editing);
    const map = mapRef.current;
    if (!id || !map) return;
    const at = map.mouseEventToLatLng(event);
    latest.current.onPlace(id, at.lat, wrapLng(at.lng));
  };

  const selectedCamera = selected ? cams.find((c) => c.id === selected) : undefined;
  const suggestHome = ready && !home && !phone;
  return (
    <div class="map-stage">
      {blocked ? (
        <div class="map-blocked">
        <Notice tone="warn" icon={MapPinned}>
          The street map can't be shown in this window: its content policy doesn't let map tiles load from the tile
          server. Floor plans still work here, and the street map works when the console is opened in a browser.
        </Notice>
        </div>
      ) : null}
      <div
        ref={box}
        class={`map-street${dark ? ' dark' : ''}${armed ? ' armed' : ''}`}
        data-testid="street-map"
        onDragOver={(event) => acceptsCamera(event, editing)}
        onDrop={onDrop}
      />
      <div class="map-hints">
        {hints}
        {suggestHome && (
          <div class="map-hint">
            <span>Move the map to your site, then choose Set as home</span>
            <Button small icon={Crosshair} busy={locating} onClick={locate}>
              Use my location
            </Button>
            <Button small icon={HomeIcon} onClick={setHome}>
              Set as home
            </Button>
          </div>
        )}
      </div>
      <div class="map-tools">
        {editing && home && (
          <Button small icon={HomeIcon} onClick={setHome}>
            Set as home
          </Button>
        )}
        <Button small icon={HomeIcon} disabled={!home} onClick={goHome}>
          {home ? 'Go to home view' : 'No home view saved yet'}
        </Button>
      </div>
      {selectedCamera && cardAt && (
        <CameraCard camera={selectedCamera} at={cardAt} boxWidth={cardAt.w} onClose={() => onSelect(null)} />
      )}
    </div>
  );
}
