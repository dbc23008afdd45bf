// The wall-screen application, fetched only for the #/kiosk address.
export const loadKiosk = () => import('./Kiosk');
